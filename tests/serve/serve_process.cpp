// fork and exec of cliphost serve, its address read from its standard output.
#include "tests/serve/serve_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/run_program.h"

namespace serve_test {
namespace {

// The server runs as a child with its standard output on a pipe and its standard error in a
// temporary file, and its port is read from the line that starts with this text. The constructor
// waits until that line is complete, the child ends or 60 seconds pass. It and stop both gather
// output through read_output, and stop goes on until the pipe closes. A child_ above zero is still
// to be stopped and reaped.
const std::string address_line = "cliphost: serving http://127.0.0.1:";

}  // namespace

ServeProcess::ServeProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& directory) {
  char error_name[] = "/tmp/serve-test-err-XXXXXX";
  int error_file = ::mkstemp(error_name);
  if (error_file < 0) return;
  error_file_ = error_name;
  int output[2];
  if (::pipe(output) != 0) return;
  std::vector<std::string> words = {program, "serve", "--port", "0"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into words, which must stay unchanged until execv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  child_ = ::fork();
  if (child_ == 0) {
    int null_device = ::open("/dev/null", O_RDONLY);
    ::dup2(null_device, 0);
    ::dup2(output[1], 1);
    ::dup2(error_file, 2);
    ::close(output[0]);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(output[1]);
  ::close(error_file);
  output_pipe_ = output[0];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (child_ > 0 && std::chrono::steady_clock::now() < deadline) {
    read_output(100);
    std::size_t at = output_.find(address_line);
    // The line may arrive in pieces: without its "/\n", a port 8080 could be read as 80.
    std::size_t end = at == std::string::npos ? at : output_.find("/\n", at);
    if (end != std::string::npos) {
      port_ = std::atoi(output_.substr(at + address_line.size()).c_str());
      return;
    }
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) == child_) {
      // The child is already reaped, so stop must not signal its old number.
      child_ = -1;  // it ended without listening
      return;
    }
  }
}

void ServeProcess::read_output(int timeout_milliseconds) {
  if (output_pipe_ < 0) return;
  pollfd wait_for{output_pipe_, POLLIN, 0};
  if (::poll(&wait_for, 1, timeout_milliseconds) <= 0) return;
  char bytes[4096];
  ssize_t got = ::read(output_pipe_, bytes, sizeof bytes);
  if (got > 0) output_.append(bytes, static_cast<std::size_t>(got));
  if (got == 0) {
    ::close(output_pipe_);
    // Marking the end of the output here ends the draining loop in stop.
    output_pipe_ = -1;
  }
}

int ServeProcess::stop() {
  if (child_ <= 0) return -1;
  ::kill(child_, SIGTERM);
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (::waitpid(child_, &status, WNOHANG) != child_) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, &status, 0);
      break;
    }
    // Reading while waiting keeps a full pipe from blocking the child's exit.
    read_output(20);
  }
  while (output_pipe_ >= 0) read_output(100);
  child_ = -1;
  // A child killed by SIGKILL, signal 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ServeProcess::errors() const { return support::read_file(error_file_); }

ServeProcess::~ServeProcess() {
  // After an earlier stop this returns at once, as child_ is -1.
  stop();
  if (output_pipe_ >= 0) ::close(output_pipe_);
  if (!error_file_.empty()) ::unlink(error_file_.c_str());
}

}  // namespace serve_test
