// One TCP connection over POSIX sockets (IPv4), closed when it goes out of scope.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "net/http/url.h"

struct sockaddr_in;

namespace http {

// A connect that has not completed in 30 s fails; a receive that waits 60 s
// without a byte fails too, so a silent server cannot hold the tool for ever; and the
// whole header block arrives within 60 s, so neither can a server that sends a header
// line now and then.
struct Timeouts {
  int connect_seconds = 30;
  int idle_seconds = 60;
  int header_seconds = 60;
};

class Connection {
 public:
  explicit Connection(Timeouts timeouts = {}) : timeouts_(timeouts) {}
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // socket() and connect() to the target's address and port. Result 0, or 5
  // after the message "Winsock error during socket()/connect(): <errno>"
  // (ETIMEDOUT when the connect took too long).
  int open(const Target& target, std::FILE* err);

  // Hands the whole request to the socket; failures show up in the receiving that follows.
  void send_all(std::string_view bytes);

  // One recv of at most `size` bytes: the count, 0 when the peer closed, -1 on
  // failure (then `last_error()` holds errno, and `timed_out()` tells an idle
  // limit apart).
  long receive(char* buffer, std::size_t size);
  // The same, but waiting no later than `deadline`; past it -1 with `timed_out()`.
  long receive_until(char* buffer, std::size_t size,
                     std::chrono::steady_clock::time_point deadline);
  int last_error() const { return last_error_; }
  bool timed_out() const { return timed_out_; }
  int idle_seconds() const { return timeouts_.idle_seconds; }
  int header_seconds() const { return timeouts_.header_seconds; }

 private:
  bool connect_within_limit(const sockaddr_in& address);

  Timeouts timeouts_;
  int socket_ = -1;
  int last_error_ = 0;
  bool timed_out_ = false;
};

}  // namespace http
