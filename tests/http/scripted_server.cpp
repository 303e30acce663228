// The scripted server: blocking sockets with poll time limits, so a test never hangs.
#include "tests/http/scripted_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace http_test {
namespace {

// Limits each wait for a connection, for request bytes or for a file size, not the script as a
// whole.
constexpr int wait_limit_ms = 10000;

// The address leaves the port at 0, so the system picks a free one and getsockname() reads it
// back. Bound to the loopback address only. The caller owns the returned descriptor.
int bound_listener(int& port) {
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 4) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener);
    throw std::runtime_error("bind/listen failed");
  }
  port = ntohs(address.sin_port);
  return listener;
}

// A time limit and a poll error both count as not readable. A peer that has closed counts as
// readable, and the following recv() then returns 0.
bool readable(int fd, int timeout_ms) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, timeout_ms) > 0;
}

void send_whole(int connection, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
    // closed by the program into an error return instead of a signal that would end the test
    // process.
    ssize_t count = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return;
    sent += static_cast<std::size_t>(count);
  }
}

// Gives up silently at the deadline; the script then goes on and the test's own comparisons show
// the difference.
void wait_for_size(const std::string& path, std::size_t size) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_limit_ms);
  struct stat info {};
  while (std::chrono::steady_clock::now() < deadline) {
    if (::stat(path.c_str(), &info) == 0 && static_cast<std::size_t>(info.st_size) >= size) return;
    ::usleep(1000);
  }
}

}  // namespace

ScriptStep read_request(std::string expected) {
  return {ScriptStep::Kind::read_request, std::move(expected), "", 0};
}
ScriptStep send_bytes(std::string bytes) {
  return {ScriptStep::Kind::send, std::move(bytes), "", 0};
}
ScriptStep wait_for_file(std::string path, std::size_t size) {
  return {ScriptStep::Kind::wait_for_file, "", std::move(path), size};
}
ScriptStep reset_connection() { return {ScriptStep::Kind::reset, "", "", 0}; }

ScriptedServer::ScriptedServer(std::vector<ScriptStep> script) : script_(std::move(script)) {
  listener_ = bound_listener(port_);
  // Started last, because serve() uses the listener from its first line.
  thread_ = std::thread([this] { serve(); });
}

ScriptedServer::~ScriptedServer() {
  // The thread still uses the listener until it has finished, so the join comes before the close.
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

const std::string& ScriptedServer::request() {
  // Joining also makes request_ readable here without a lock, as the thread was its only writer.
  // Later calls skip the join.
  if (thread_.joinable()) thread_.join();
  return request_;
}

void ScriptedServer::serve() {
  if (!readable(listener_, wait_limit_ms)) return;
  int connection = ::accept(listener_, nullptr, nullptr);
  if (connection < 0) return;
  run_script(connection);
  // run_script() sets the descriptor to -1 when it has closed it itself, which prevents a second
  // close.
  if (connection >= 0) ::close(connection);
}

void ScriptedServer::run_script(int& connection) {
  for (const ScriptStep& step : script_) {
    switch (step.kind) {
      case ScriptStep::Kind::read_request: {
        char buffer[65536];
        // Stops at the expected length, at the time limit or when the peer closes, so a short
        // request ends up as a mismatch and not as a hang.
        while (request_.size() < step.bytes.size() && readable(connection, wait_limit_ms)) {
          ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
          if (got <= 0) break;
          request_.append(buffer, static_cast<std::size_t>(got));
        }
        // Anything sent beyond the expected request is already here too.
        ssize_t extra = ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
        if (extra > 0) request_.append(buffer, static_cast<std::size_t>(extra));
        break;
      }
      case ScriptStep::Kind::send:
        send_whole(connection, step.bytes);
        break;
      case ScriptStep::Kind::wait_for_file:
        wait_for_size(step.path, step.size);
        break;
      case ScriptStep::Kind::reset: {
        // Lingering with a time of zero makes close() send a reset instead of an orderly end, so
        // it must be set before the close.
        linger abort_on_close{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
        ::close(connection);
        connection = -1;
        return;
      }
    }
  }
}

// Learns a number by binding and closing at once; the port is not held for the caller.
int free_port() {
  int port = 0;
  ::close(bound_listener(port));
  return port;
}

}  // namespace http_test
