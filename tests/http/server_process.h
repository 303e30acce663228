// Real HTTP servers for the tests, started on a free port on 127.0.0.1 and stopped
// (SIGTERM, then waited for) when the object goes away.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace http_test {

class ServerProcess {
 public:
  // Starts `program` with `arguments` and waits until 127.0.0.1:`port` accepts.
  ServerProcess(const std::string& program, const std::vector<std::string>& arguments, int port,
                const std::string& log_path);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool ready() const { return ready_; }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  bool ready_ = false;
};

// The full path of `name` found in PATH, or empty.
std::string find_in_path(const std::string& name);

// Writes a minimal nginx configuration in `directory` serving `directory`/www on `port`,
// with its pid file, logs and temporary folders inside `directory`. Returns its path.
std::string write_nginx_config(const std::string& directory, int port);

}  // namespace http_test
