// Whole builds of a generated 16 MiB prose file with the built textpress, in STDOUT mode
// and in file mode, next to gzip -1 on the same file. Best of a few runs, wall clock.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/textpress/sample_text.h"

// Launches each command with posix_spawnp, handing on this environment, and times it until it has
// been reaped. Main writes the prose into a scratch directory and calls best_of for each command,
// which repeats timed_run and keeps the smallest time. A time of -1 means failure and is passed up
// to the exit code, while 0 marks file mode as left out. Sizes are read from the output files
// before they are deleted.
extern char** environ;

namespace {

// Runs `arguments` in `directory` with standard output into `output` and standard error
// discarded; returns the seconds it took, or -1 if it failed.
double timed_run(const std::vector<std::string>& arguments, const std::string& directory,
                 const std::string& output) {
  // The pointers belong to the strings in `arguments`, which outlive the spawn; the cast only
  // satisfies the parameter type.
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order they are added, so `output` is opened before the change of
  // directory below. The callers pass absolute paths.
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  auto start = std::chrono::steady_clock::now();
  pid_t child;
  int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  // Placed before the check so that the failure path releases the actions too.
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A nonzero exit or a signal gives -1, so a run that failed quickly can't pass for the best
  // time.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double best_of(int runs, const std::vector<std::string>& arguments, const std::string& directory,
               const std::string& output) {
  // Negative means no time yet. With no runs it would be returned as it is and read as failure, so
  // main calls this for file mode only when file_runs is positive.
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    double seconds = timed_run(arguments, directory, output);
    // One failed run fails the whole set.
    if (seconds < 0) return -1;
    if (best < 0 || seconds < best) best = seconds;
  }
  return best;
}

long file_size(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return -1;
  std::fseek(file, 0, SEEK_END);
  long size = std::ftell(file);
  std::fclose(file);
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  // Runs of file mode (slow: n appends copy the database n times); 0 leaves it out.
  int file_runs = argc > 1 ? std::atoi(argv[1]) : 1;
  char pattern[] = "/tmp/textpress-timing-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string dir = pattern;
  constexpr std::size_t size = 16 << 20;
  std::string text = textpress_bench::generated_prose(size);
  std::FILE* source = std::fopen((dir + "/prose.txt").c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), source);
  std::fclose(source);

  double stdout_mode =
      best_of(5, {PROGRAM_TEXTPRESS, "prose.txt", "STDOUT", "Prose"}, dir, dir + "/stdout.pdb");
  double gzip = best_of(5, {"gzip", "-1", "-c", "prose.txt"}, dir, dir + "/prose.txt.gz");
  double file_mode = file_runs > 0
                         ? best_of(file_runs, {PROGRAM_TEXTPRESS, "prose.txt", "file.pdb", "Prose"},
                                   dir, "/dev/null")
                         : 0;
  std::printf("16 MiB generated prose (%zu bytes)\n", size);
  // Here a MB is 10^6 bytes: 16777216 bytes in 0.5 s print as 33.6 MB/s.
  std::printf("  textpress STDOUT mode: %.3f s  (%.1f MB/s), database %ld bytes\n", stdout_mode,
              size / 1e6 / stdout_mode, file_size(dir + "/stdout.pdb"));
  if (file_runs > 0) {
    std::printf("  textpress file mode:   %.3f s  (%.1f MB/s), database %ld bytes\n", file_mode,
                size / 1e6 / file_mode, file_size(dir + "/file.pdb"));
  }
  std::printf("  gzip -1:               %.3f s  (%.1f MB/s), output %ld bytes\n", gzip,
              size / 1e6 / gzip, file_size(dir + "/prose.txt.gz"));
  std::printf("  STDOUT mode / gzip -1 time: %.2f\n", stdout_mode / gzip);
  if (file_runs > 0) {
    // Compares lengths only, not contents.
    bool same = file_size(dir + "/stdout.pdb") == file_size(dir + "/file.pdb");
    std::printf("  file and STDOUT databases the same size: %s\n", same ? "yes" : "NO");
  }
  std::string cleanup = dir;
  // rmdir removes only an empty directory, so the files go first. Without file mode there is no
  // file.pdb, and its remove simply fails.
  for (const char* name : {"/prose.txt", "/stdout.pdb", "/file.pdb", "/prose.txt.gz"})
    std::remove((cleanup + name).c_str());
  rmdir(dir.c_str());
  return stdout_mode > 0 && gzip > 0 && file_mode >= 0 ? 0 : 1;
}
