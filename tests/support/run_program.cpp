// fork/exec with pipes for standard input, output and error, and a time limit.
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

// Runs a program as a child process and collects what it prints. run_program prepares arguments
// and environment, forks, then serves all three pipes from one poll loop, so neither side can
// block the other on a full pipe. The child is reaped only after both output pipes have closed.
// The file helpers below let tests set up its input files and read its results.
extern char** environ;

namespace support {
namespace {

// The map keeps one value per name, so an extra entry replaces the inherited one; the list comes
// out sorted by name.
std::vector<std::string> merged_environment(const std::map<std::string, std::string>& extra) {
  std::map<std::string, std::string> all;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    std::size_t equals = text.find('=');
    if (equals != std::string::npos) all[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : extra) all[name] = value;
  std::vector<std::string> list;
  for (const auto& [name, value] : all) list.push_back(name + "=" + value);
  return list;
}

// The pointers borrow the strings' storage, so the strings must outlive the exec call and stay
// unchanged; exec finds the end of the list by its null pointer.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> list;
  for (auto& s : strings) list.push_back(s.data());
  list.push_back(nullptr);
  return list;
}

}  // namespace

RunResult run_program(const std::string& path, const std::vector<std::string>& arguments,
                      const RunOptions& options) {
  RunResult result;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (::pipe(in_pipe) || ::pipe(out_pipe) || ::pipe(err_pipe)) return result;

  std::vector<std::string> argv_strings{options.argv0.empty() ? path : options.argv0};
  argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env_strings = merged_environment(options.environment);
  std::vector<char*> argv = pointers(argv_strings), envp = pointers(env_strings);

  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in_pipe[0], 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    // The child must also drop its copy of the input pipe's write end, or it would never see the
    // end of its own standard input.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      ::close(fd);
    // 126 marks a directory that could not be entered, 127 a program that could not be started.
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
    ::execve(path.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (child < 0) return result;

  ::signal(SIGPIPE, SIG_IGN);
  std::size_t input_sent = 0;
  int in_fd = in_pipe[1];
  // With nothing to send, closing at once lets the program read end of file instead of waiting.
  if (options.input.empty()) {
    ::close(in_fd);
    in_fd = -1;
  } else
    ::fcntl(in_fd, F_SETFL, O_NONBLOCK);
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  time_t deadline = ::time(nullptr) + options.timeout_seconds;
  bool killed = false;

  // A descriptor of -1 is closed and left out of the poll set. The loop waits for both outputs to
  // close, not for the child to exit.
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    int count = 0;
    if (out_fd >= 0) fds[count++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0) fds[count++] = {err_fd, POLLIN, 0};
    if (in_fd >= 0) fds[count++] = {in_fd, POLLOUT, 0};
    // The 200 ms limit brings the loop round to the deadline check even when the program is
    // silent.
    int ready = ::poll(fds, count, 200);
    if (::time(nullptr) > deadline && !killed) {
      ::kill(child, SIGKILL);
      killed = true;
    }
    if (ready <= 0) continue;
    for (int i = 0; i < count; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == in_fd) {
        ssize_t sent =
            ::write(in_fd, options.input.data() + input_sent, options.input.size() - input_sent);
        if (sent > 0) input_sent += static_cast<std::size_t>(sent);
        // With SIGPIPE ignored, writing to a program that closed its input fails here; counting
        // the rest as sent closes the pipe. EAGAIN only means the pipe is full, so the write is
        // tried again later.
        if (sent < 0 && errno != EAGAIN) input_sent = options.input.size();
        if (input_sent == options.input.size()) {
          ::close(in_fd);
          in_fd = -1;
        }
        continue;
      }
      char buffer[65536];
      ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      std::string& sink = fds[i].fd == out_fd ? result.out : result.err;
      if (got > 0) {
        sink.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      ::close(fds[i].fd);
      (fds[i].fd == out_fd ? out_fd : err_fd) = -1;
    }
  }
  // Still open when the program closed its outputs without taking all its input.
  if (in_fd >= 0) ::close(in_fd);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A program killed at the time limit reports 128 + 9 = 137.
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace support
