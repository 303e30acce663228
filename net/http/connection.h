// One TCP connection over POSIX sockets (IPv4), closed when it goes out of scope.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "net/http/url.h"

namespace http {

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // socket() and connect() to the target's address and port. Result 0, or 5 after the
  // message "Winsock error during socket()/connect(): <errno>".
  int open(const Target& target, std::FILE* err);

  // Hands the whole request to the socket; failures show up in the receiving that follows.
  void send_all(std::string_view bytes);

  // One recv of at most `size` bytes: the count, 0 when the peer closed, -1 on failure
  // (then `last_error()` holds errno).
  long receive(char* buffer, std::size_t size);
  int last_error() const { return last_error_; }

 private:
  int socket_ = -1;
  int last_error_ = 0;
};

}  // namespace http
