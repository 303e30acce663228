// Ctrl-C on `cliphost run`, done for real: SIGINT while the plug-in runs or a fetch hangs.
// The task stops, one line says what was delivered, the status is 130, and what was
// delivered stays in the output folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/host/host_fixture.h"
#include "tests/host/page_server.h"

namespace host_test {
namespace {

// `status` is the exit code, or 128 plus the signal number if a signal ended the process. Death by
// an unhandled SIGINT would thus read as 130 too, so the tests also check the last line of `err`.
struct Interrupted {
  int status = -1;
  std::string err;
};

// Starts cliphost in `directory`, waits until `ready` holds (at most 20 s), sends SIGINT,
// and waits for cliphost to end.
Interrupted interrupt_cliphost(const std::vector<std::string>& arguments,
                               const std::string& directory, const std::function<bool()>& ready) {
  // Standard error goes to a file rather than a pipe, so nobody has to drain it while the parent
  // is polling `ready`.
  std::string err_path = directory + "/cliphost.err";
  pid_t child = ::fork();
  if (child == 0) {
    int null = ::open("/dev/null", O_RDWR);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    // _exit, not exit: the child is a copy of the test process and must not run its exit handlers
    // or flush its buffered output a second time.
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    // execv wants pointers to non-const char but does not change the strings. They belong to
    // `arguments`, which the child has in its own copy of the memory until the exec.
    std::vector<char*> argv{const_cast<char*>(PROGRAM_CLIPHOST)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(PROGRAM_CLIPHOST, argv.data());
    ::_exit(127);
  }
  // If `ready` never holds, SIGINT is sent all the same after 20 s, and the test then fails on its
  // expectations instead of polling for ever.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ready() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(child, SIGINT);
  // This wait has no time limit; it returns when cliphost has ended, so the error file is complete
  // when it is read below.
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          support::read_file(err_path)};
}

// The text after the last LF, leaving out one closing LF. For "a\nb\n" `end` is 3, the search
// backwards from 2 finds the LF at 1, and the result is "b". Text without an earlier LF is
// returned from its start, and empty text gives an empty string.
std::string last_line(const std::string& text) {
  std::size_t end = text.size() - (text.ends_with('\n') ? 1 : 0);
  std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1));
}

TEST(Interrupt, WhileThePluginRunsNothingIsDelivered) {
  support::TempDir dir;
  FakeAnswers answers;
  // The file `started` tells the test that the plug-in is running. `exec` puts sleep in the place
  // of the shell, so stopping the plug-in's process stops the sleep itself.
  answers.shell["-s"] = "touch started; exec sleep 30";
  write_fake_plugin(dir.file("plugins"), "standin", answers);
  // Taken before the start, so the limit below covers the whole run; it is shorter than the 30 s
  // sleep, which a cliphost that waited for the plug-in could not beat.
  auto started = std::chrono::steady_clock::now();
  Interrupted run =
      interrupt_cliphost({"--plugins", dir.file("plugins"), "run", "standin", "--work", "work"},
                         dir.path(), [&dir] { return support::exists(dir.file("work/started")); });
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_EQ(last_line(run.err), "cliphost: interrupted; nothing was delivered");
  // The plug-in was stopped, not waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_EQ(files_below(dir.file("out")), std::vector<std::string>{});
}

TEST(Interrupt, DuringAHangingFetchTheDeliveredFilesAreNamed) {
  PageServer server({{"/slow.html", Page{.body = "late", .silent = true}}});
  support::TempDir dir;
  FakeAnswers answers;
  // INSTALL stands before HTTP, so got.pdb is already delivered when the fetch hangs. The doubled
  // backslashes reach the shell's printf as \n, which makes three script lines.
  answers.shell["-s"] = "printf 'queued' > got.pdb; printf 'INSTALL got.pdb\\nHTTP \"" +
                        server.address("/slow.html") + "\" page.tmp\\nRETURN\\n' > status.out";
  write_fake_plugin(dir.file("plugins"), "standin", answers);
  // The server records a request before it begins to hold back the answer, so a non-empty list
  // means that the fetch is under way.
  Interrupted run =
      interrupt_cliphost({"--plugins", dir.file("plugins"), "run", "standin", "--work", "work"},
                         dir.path(), [&server] { return !server.requests().empty(); });
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_EQ(last_line(run.err), "cliphost: interrupted; delivered " + dir.file("out/got.pdb"));
  EXPECT_EQ(support::read_file(dir.file("out/got.pdb")), "queued");
}

}  // namespace
}  // namespace host_test
