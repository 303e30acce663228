// socket, connect, send and recv; errno stands where the socket library's last error was.
#include "net/http/connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace http {

// Holds one IPv4 TCP connection, from open() to the close here. open() has to succeed before bytes
// are sent or received, and a socket left by a failed open() is closed here as well. Receiving
// reports failure as -1 and leaves the cause in last_error_ and timed_out_.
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
  // The four address bytes are copied unswapped, as sin_addr is in network byte order; the port
  // needs htons for the same reason.
  std::memcpy(&address.sin_addr, target.address.data(), 4);
  if (!connect_within_limit(address)) {
    std::fprintf(err, "Winsock error during connect(): %ld\n", static_cast<long>(errno));
    return 5;
  }
  // With these limits a blocking recv that stays idle fails with EAGAIN, which receive() reports
  // as a timeout.
  timeval idle{timeouts_.idle_seconds, 0};
  ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
  ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof idle);
  return 0;
}

// A non-blocking connect waited for with poll; errno tells why it failed.
bool Connection::connect_within_limit(const sockaddr_in& address) {
  // The old flags are put back after connecting. On a socket still non-blocking, recv would fail
  // at once instead of waiting for the idle limit.
  int flags = ::fcntl(socket_, F_GETFL);
  ::fcntl(socket_, F_SETFL, flags | O_NONBLOCK);
  if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS) return false;
    pollfd waiting{socket_, POLLOUT, 0};
    int ready;
    while ((ready = ::poll(&waiting, 1, timeouts_.connect_seconds * 1000)) < 0 && errno == EINTR) {
    }
    // A poll that runs out of time does not set errno, yet open() prints it.
    if (ready == 0) errno = ETIMEDOUT;
    if (ready <= 0) return false;
    // Being writable only means that the attempt is over; SO_ERROR tells whether it succeeded.
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error != 0) {
      errno = error;
      return false;
    }
  }
  ::fcntl(socket_, F_SETFL, flags);
  return true;
}

void Connection::send_all(std::string_view bytes) {
  // MSG_NOSIGNAL: a peer that has gone away must not kill the process.
  while (!bytes.empty()) {
    // send may take only part: if 400 of 1000 bytes go, the next round sends the other 600.
    ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

long Connection::receive(char* buffer, std::size_t size) {
  for (;;) {
    ssize_t got = ::recv(socket_, buffer, size, 0);
    // Zero is passed on as the end of the stream, distinct from the -1 of a failure.
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    last_error_ = errno;
    timed_out_ = errno == EAGAIN || errno == EWOULDBLOCK;
    return -1;
  }
}

long Connection::receive_until(char* buffer, std::size_t size,
                               std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Worked out afresh each round, so interrupted waits do not push the deadline back.
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      last_error_ = ETIMEDOUT;
      timed_out_ = true;
      return -1;
    }
    // (rounded up: a poll that ends a little early only comes round again)
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(left);
    pollfd waiting{socket_, POLLIN, 0};
    int ready = ::poll(&waiting, 1, static_cast<int>(wait.count()));
    if ((ready < 0 && errno == EINTR) || ready == 0) continue;
    if (ready < 0) {
      last_error_ = errno;
      timed_out_ = false;
      return -1;
    }
    return receive(buffer, size);
  }
}

}  // namespace http
