// Times `HTTP bget url file` and `curl -s -o file url` against one local nginx serving a
// 256 MiB file, alternating, several rounds; reports throughput and the peak resident
// memory of each client (from wait4's rusage).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/http/scripted_server.h"
#include "tests/http/server_process.h"

namespace {

// Compares two downloaders by running each as a child process against the same local server. Main
// fills a scratch directory with a sample file, starts nginx on a free port, and in each round
// runs both clients one after the other, keeping their wall times and largest peaks. Figures are
// printed only if every run exited with 0, after the files left by the last round have been
// compared with the source. A failed client or a differing file makes the exit code 1.
constexpr std::size_t file_size = 256u << 20;
constexpr int rounds = 7;

struct Run {
  double seconds = 0;
  long max_rss_kib = 0;
  int status = -1;
};

Run run_client(const std::vector<std::string>& words, const std::string& error_log) {
  // execvp takes pointers to writable characters, so argv points into this copy, which must live
  // until the fork.
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (auto& word : copy) argv.push_back(word.data());
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    // Truncated on each run, so a client's log holds the messages of its latest run only.
    int log = ::open(error_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(log, 2);
    int nothing = ::open("/dev/null", O_WRONLY);
    ::dup2(nothing, 1);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  // wait4 fills this for the one child it reaps, so peaks of earlier clients don't leak into later
  // ones, as they would with RUSAGE_CHILDREN.
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  Run run;
  // The time covers fork, exec and process exit as well as the transfer.
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.max_rss_kib = usage.ru_maxrss;
  // A client killed by a signal counts as 128, and one that could not be executed exits with 127;
  // both are nonzero, so main stops measuring.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return run;
}

void write_sample(const std::string& path) {
  // 131072 words of 8 bytes make 1 MiB, so 256 blocks give exactly file_size.
  std::vector<std::uint64_t> block(1 << 17);
  // The start must not be zero, because shifts and exclusive ors would then yield zeros for ever.
  // Being fixed, it gives the same file on every run.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  std::ofstream file(path, std::ios::binary);
  for (std::size_t written = 0; written < file_size; written += block.size() * 8) {
    for (auto& word : block)
      word = (state ^= state << 13, state ^= state >> 7, state ^= state << 17);
    file.write(reinterpret_cast<const char*>(block.data()),
               static_cast<std::streamsize>(block.size() * 8));
  }
}

bool same_file(const std::string& a, const std::string& b) {
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  std::vector<char> x(1 << 20), y(1 << 20);
  // The file size is a multiple of the 1 MiB buffer, so after 256 full reads another returns 0
  // bytes and sets eof on both streams. A file that can't be opened skips the loop and, with eof
  // unset, counts as different.
  while (first && second) {
    first.read(x.data(), static_cast<std::streamsize>(x.size()));
    second.read(y.data(), static_cast<std::streamsize>(y.size()));
    if (first.gcount() != second.gcount() ||
        !std::equal(x.begin(), x.begin() + first.gcount(), y.begin()))
      return false;
  }
  return first.eof() && second.eof();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // With 7 rounds this is index 3, the fourth smallest time. The list must not be empty.
  return values[values.size() / 2];
}

}  // namespace

int main() {
  if (!std::filesystem::exists("/usr/sbin/nginx")) {
    std::puts("nginx is not installed; nothing measured");
    // A machine without nginx is no failure, so the exit code is 0.
    return 0;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "http-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  const std::string dir = pattern;
  std::filesystem::create_directory(dir + "/www");
  write_sample(dir + "/www/big.bin");
  int port = http_test::free_port();
  std::string config = http_test::write_nginx_config(dir, port);
  int result = 0;
  {
    // Lives only to the end of this block, so the object is gone before the directory holding its
    // files is removed.
    http_test::ServerProcess nginx("/usr/sbin/nginx",
                                   {"-p", dir, "-c", config, "-e", dir + "/error.log"}, port,
                                   dir + "/nginx.log");
    if (!nginx.ready()) {
      std::puts("nginx did not start");
      return 1;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/big.bin";
    std::vector<double> http_seconds, curl_seconds;
    long http_rss = 0, curl_rss = 0;
    for (int round = 0; round < rounds; ++round) {
      Run ours = run_client({PROGRAM_HTTP, "bget", url, dir + "/http.bin"}, dir + "/http.err");
      Run theirs = run_client({"curl", "-s", "-o", dir + "/curl.bin", url}, dir + "/curl.err");
      if (ours.status != 0 || theirs.status != 0) {
        std::printf("client failed: HTTP %d, curl %d\n", ours.status, theirs.status);
        result = 1;
        break;
      }
      http_seconds.push_back(ours.seconds);
      curl_seconds.push_back(theirs.seconds);
      http_rss = std::max(http_rss, ours.max_rss_kib);
      curl_rss = std::max(curl_rss, theirs.max_rss_kib);
    }
    if (result == 0) {
      bool identical = same_file(dir + "/http.bin", dir + "/www/big.bin") &&
                       same_file(dir + "/curl.bin", dir + "/www/big.bin");
      double mib = static_cast<double>(file_size) / (1 << 20);
      // A median of 0.5 s gives 256 / 0.5 = 512 MiB/s.
      double ours = mib / median(http_seconds), theirs = mib / median(curl_seconds);
      std::printf("256 MiB from nginx on 127.0.0.1, median of %d rounds:\n", rounds);
      std::printf("  HTTP bget : %8.1f MiB/s  (%.3f s)  max RSS %ld KiB\n", ours,
                  median(http_seconds), http_rss);
      std::printf("  curl -o   : %8.1f MiB/s  (%.3f s)  max RSS %ld KiB\n", theirs,
                  median(curl_seconds), curl_rss);
      std::printf("  HTTP / curl throughput: %.1f%%   files identical: %s\n", 100 * ours / theirs,
                  identical ? "yes" : "NO");
      if (!identical) result = 1;
    }
  }
  std::filesystem::remove_all(dir);
  return result;
}
