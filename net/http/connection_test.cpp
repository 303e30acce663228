// The connection's idle limit: a server that accepts and then says nothing.
#include "net/http/connection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "net/http/header_reader.h"

namespace http {
namespace {

// Listens on 127.0.0.1 on a free port; the kernel completes the handshake
// without an accept, and nothing is ever sent.
struct SilentServer {
  int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  SilentServer() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket, 1);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(socket); }
};

TEST(Connection, SilentServerEndsTheReceiveAfterTheIdleLimit) {
  SilentServer server;
  Target target;
  target.port = server.port;
  target.address = {127, 0, 0, 1};
  Connection connection(Timeouts{5, 1});
  ASSERT_EQ(connection.open(target, stderr), 0);
  connection.send_all("GET / HTTP/1.0\r\n\r\n");
  char buffer[64];
  EXPECT_EQ(connection.receive(buffer, sizeof buffer), -1);
  EXPECT_TRUE(connection.timed_out());
  EXPECT_EQ(connection.idle_seconds(), 1);
}

// A server that sends a header line every 300 ms, within the idle limit each time, never
// ends its header block: the block's own deadline ends the reading.
TEST(Connection, HeaderLinesDrippingPastTheHeaderDeadlineAbort) {
  SilentServer server;
  Target target;
  target.port = server.port;
  target.address = {127, 0, 0, 1};
  Connection connection(Timeouts{5, 2, 1});
  ASSERT_EQ(connection.open(target, stderr), 0);
  int peer = ::accept(server.socket, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  std::thread drip([peer] {
    ::send(peer, "HTTP/1.0 200 OK\r\n", 17, MSG_NOSIGNAL);
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (::send(peer, "X-Drip: 1\r\n", 11, MSG_NOSIGNAL) <= 0) break;
    }
  });
  char text[1024] = {};
  std::FILE* err = fmemopen(text, sizeof text, "w");
  char buffer[64];
  auto started = std::chrono::steady_clock::now();
  HeaderResult result = read_headers(connection, buffer, sizeof buffer, false, err);
  auto took = std::chrono::steady_clock::now() - started;
  std::fclose(err);
  drip.join();
  ::close(peer);
  EXPECT_EQ(result.outcome, HeaderResult::Outcome::aborted);
  EXPECT_LT(took, std::chrono::milliseconds(2500));
  std::string shown(text);
  EXPECT_EQ(shown.substr(shown.rfind(']') + 2),
            "Error: Server sent no whole header block within 1 seconds.  Aborting.\n");
}

}  // namespace
}  // namespace http
