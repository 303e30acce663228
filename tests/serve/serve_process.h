// cliphost serve started as a user starts it, on a free port of 127.0.0.1, and stopped
// with SIGTERM (as Ctrl-C would) when the test is done with it.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace serve_test {

class ServeProcess {
 public:
  // Starts `program serve --port 0 ARGUMENTS...` in `directory` and waits (at most 60
  // seconds) for the line with the address it listens on.
  ServeProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& directory);
  ~ServeProcess();
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  bool listening() const { return port_ > 0; }
  int port() const { return port_; }
  // SIGTERM, then the exit status (SIGKILL after 30 seconds: 128 + 9).
  int stop();
  const std::string& output() const { return output_; }  // standard output so far
  std::string errors() const;                            // standard error

 private:
  void read_output(int timeout_milliseconds);
  pid_t child_ = -1;
  int output_pipe_ = -1;
  int port_ = 0;
  std::string output_;
  std::string error_file_;
};

}  // namespace serve_test
