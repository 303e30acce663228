// fork/exec of a server process and a connect loop that tells when it is listening.
#include "tests/http/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace http_test {
namespace {

// Starts a server as a child process, polls its port with trial TCP connections until one
// succeeds, and ends the child with SIGTERM when the object is destroyed. Constructor and
// destructor share pid_: a positive value means there is a child to stop and reap, -1 means there
// is none. Two helpers prepare such a start: one looks up an executable in PATH, the other writes
// an nginx configuration that keeps nginx in the foreground, so the forked pid is the server
// itself.
bool accepts_connections(int port) {
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return connected;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& arguments,
                             int port, const std::string& log_path)
    : port_(port) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // These pointers lead into the strings of words, so words must not grow or go away before execv.
  // The null entry marks the end of the list for execv.
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, 0);
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (pid_ < 0) return;
  // 500 tries with 20 ms pauses give the server about ten seconds. After that ready_ stays false
  // but pid_ is kept, so the destructor still stops the child.
  for (int attempt = 0; attempt < 500 && !ready_; ++attempt) {
    int status = 0;
    // WNOHANG returns 0 while the child runs. Its own pid means it has exited and is reaped, so
    // pid_ is cleared to keep the destructor from signalling a number the system may reuse.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    ready_ = accepts_connections(port);
    if (!ready_) ::usleep(20000);
  }
}

ServerProcess::~ServerProcess() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

std::string find_in_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  // An unset PATH gives an empty stream: the loop body does not run and the result is empty.
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    std::string candidate = folder + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

std::string write_nginx_config(const std::string& directory, int port) {
  std::string config = directory + "/nginx.conf";
  std::ofstream file(config);
  file << "daemon off;\n"
          "master_process off;\n"  // one process, no change of user: works as root or not
          "pid "
       << directory
       << "/nginx.pid;\n"
          "error_log "
       << directory
       << "/error.log;\n"
          "events { worker_connections 64; }\n"
          "http {\n"
          "  access_log "
       << directory
       << "/access.log;\n"
          "  client_body_temp_path "
       << directory
       << "/client_body;\n"
          "  proxy_temp_path "
       << directory
       << "/proxy;\n"
          "  fastcgi_temp_path "
       << directory
       << "/fastcgi;\n"
          "  uwsgi_temp_path "
       << directory
       << "/uwsgi;\n"
          "  scgi_temp_path "
       << directory
       << "/scgi;\n"
          "  default_type application/octet-stream;\n"
          "  server {\n"
          "    listen 127.0.0.1:"
       << port
       << ";\n"
          "    root "
       << directory
       << "/www;\n"
          "  }\n"
          "}\n";
  return config;
}

}  // namespace http_test
