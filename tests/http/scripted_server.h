// A one-connection TCP server on 127.0.0.1 that follows a script: read the request,
// send exact bytes, wait until the client has written a file to a given size, close or
// reset. It records the request bytes it received.
#pragma once
#include <string>
#include <thread>
#include <vector>

namespace http_test {

struct ScriptStep {
  enum class Kind { read_request, send, wait_for_file, reset } kind;
  std::string bytes;     // send: what to send; read_request: what is expected (its length is read)
  std::string path;      // wait_for_file
  std::size_t size = 0;  // wait_for_file: the size to wait for
};

ScriptStep read_request(std::string expected);
ScriptStep send_bytes(std::string bytes);
// Lets the client write what it has received before more is sent, so each send
// reaches the client as a chunk of its own.
ScriptStep wait_for_file(std::string path, std::size_t size);
ScriptStep reset_connection();

class ScriptedServer {
 public:
  explicit ScriptedServer(std::vector<ScriptStep> script);
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  int port() const { return port_; }
  // Waits for the script to end; the request bytes received (all of them).
  const std::string& request();

 private:
  void serve();
  void run_script(int& connection);

  std::vector<ScriptStep> script_;
  int listener_ = -1;
  int port_ = 0;
  std::string request_;
  std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on right now.
int free_port();

}  // namespace http_test
