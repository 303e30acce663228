// The connection's idle limit: a server that accepts and then says nothing.
#include "net/http/connection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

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

}  // namespace
}  // namespace http
