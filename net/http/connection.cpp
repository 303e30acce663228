// socket, connect, send and recv; errno stands where the socket library's last error was.
#include "net/http/connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace http {

Connection::~Connection() {
  if (socket_ >= 0) ::close(socket_);
}

int Connection::open(const Target& target, std::FILE* err) {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket_ < 0) {
    std::fprintf(err, "Winsock error during socket(): %ld\n", static_cast<long>(errno));
    return 5;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(target.port));
  std::memcpy(&address.sin_addr, target.address.data(), 4);
  if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    std::fprintf(err, "Winsock error during connect(): %ld\n", static_cast<long>(errno));
    return 5;
  }
  return 0;
}

void Connection::send_all(std::string_view bytes) {
  // MSG_NOSIGNAL: a peer that has gone away must not kill the process.
  while (!bytes.empty()) {
    ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

long Connection::receive(char* buffer, std::size_t size) {
  for (;;) {
    ssize_t got = ::recv(socket_, buffer, size, 0);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    last_error_ = errno;
    return -1;
  }
}

}  // namespace http
