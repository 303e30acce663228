// A stream over an accepted socket that holds the head of the request to a
// total deadline, and the server that reads each request through it.
#include "cliphost/serve/guarded_server.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace cliphost::serve {
namespace {

using Clock = std::chrono::steady_clock;

int milliseconds(Clock::duration duration) {
  return static_cast<int>(std::max<long long>(
      0, std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()));
}

// Waits for `events` on `socket` for at most `timeout_ms`; true when they came.
bool wait_for(int socket, short events, int timeout_ms) {
  pollfd item{socket, events, 0};
  for (;;) {
    int ready = ::poll(&item, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;  // (a signal; the wait starts over, briefly longer)
    return ready > 0;
  }
}

void address_of(int socket, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  int got = peer ? ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                 : ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  if (got != 0 || address.ss_family != AF_INET) return;
  const auto& inet = reinterpret_cast<const sockaddr_in&>(address);
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &inet.sin_addr, text, sizeof text);
  ip = text;
  port = ntohs(inet.sin_port);
}

thread_local bool body_cut_off = false;

class GuardedStream : public httplib::Stream {
 public:
  GuardedStream(int socket, const RequestLimits& limits, Clock::duration read_timeout,
                Clock::duration write_timeout)
      : socket_(socket),
        head_deadline_(Clock::now() + limits.head),
        request_deadline_(Clock::now() + limits.whole),
        read_timeout_(read_timeout),
        write_timeout_(write_timeout),
        body_limit_(limits.body_bytes) {}

  bool is_readable() const override {
    return start_ < end_ || wait_for(socket_, POLLIN, read_wait());
  }
  bool is_writable() const override {
    return wait_for(socket_, POLLOUT, milliseconds(write_timeout_));
  }

  ssize_t read(char* bytes, size_t size) override {
    if (start_ == end_) {
      if (!wait_for(socket_, POLLIN, read_wait())) return -1;
      ssize_t got;
      do got = ::recv(socket_, buffer_, sizeof buffer_, 0);
      while (got < 0 && errno == EINTR);
      if (got <= 0) return got;
      start_ = 0;
      end_ = static_cast<std::size_t>(got);
    }
    std::size_t count = std::min(size, end_ - start_);
    if (head_read_ && body_bytes_ + count > body_limit_) {
      body_cut_off = true;
      return -1;
    }
    std::copy(buffer_ + start_, buffer_ + start_ + count, bytes);
    start_ += count;
    std::size_t head = note_head(bytes, count);
    body_bytes_ += count - head;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* bytes, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t sent;
    do sent = ::send(socket_, bytes, size, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    address_of(socket_, true, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    address_of(socket_, false, ip, port);
  }
  socket_t socket() const override { return socket_; }

 private:
  // Until the empty line that ends the headers has been read, a read waits no
  // later than the head's deadline, and no read waits past the request's.
  int read_wait() const {
    Clock::duration wait = std::min(read_timeout_, request_deadline_ - Clock::now());
    if (!head_read_) wait = std::min(wait, head_deadline_ - Clock::now());
    return milliseconds(wait);
  }

  // Follows the head through `bytes`; returns how many of them belong to it.
  std::size_t note_head(const char* bytes, std::size_t count) {
    std::size_t i = 0;
    for (; i < count && !head_read_; ++i) {
      if (bytes[i] == '\r') continue;
      if (bytes[i] != '\n') {
        ++line_length_;
        continue;
      }
      head_read_ = line_length_ == 0 && lines_ > 0;
      ++lines_;
      line_length_ = 0;
    }
    return i;
  }

  int socket_;
  Clock::time_point head_deadline_, request_deadline_;
  Clock::duration read_timeout_, write_timeout_;
  bool head_read_ = false;
  std::size_t lines_ = 0, line_length_ = 0;
  std::size_t body_limit_;
  std::size_t body_bytes_ = 0;  // received after the head
  char buffer_[4096];
  std::size_t start_ = 0, end_ = 0;
};

// The answer is sent; what the client still sends (the rest of a refused body) is read
// and dropped for a moment before the close, since closing with bytes unread would reset
// the connection and could take the answer with it.
void linger_and_close(int socket) {
  ::shutdown(socket, SHUT_WR);
  auto until = Clock::now() + std::chrono::seconds(1);
  char scratch[16384];
  while (wait_for(socket, POLLIN, milliseconds(until - Clock::now())) &&
         ::recv(socket, scratch, sizeof scratch, 0) > 0) {
  }
  ::close(socket);
}

}  // namespace

bool request_body_cut_off() { return body_cut_off; }

GuardedServer::GuardedServer(RequestLimits limits) : limits_(limits) {
  new_task_queue = [] { return new httplib::ThreadPool(connection_workers); };
}

bool GuardedServer::process_and_close_socket(socket_t socket) {
  body_cut_off = false;
  GuardedStream stream(
      socket, limits_,
      std::chrono::seconds(read_timeout_sec_) + std::chrono::microseconds(read_timeout_usec_),
      std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_));
  bool connection_closed = false;
  bool served = process_request(stream, true, connection_closed, nullptr);
  linger_and_close(socket);
  return served;
}

}  // namespace cliphost::serve
