// The HTTP server with a guard against slow and huge clients: every connection carries one
// request, its request line and headers must all arrive within a total deadline and the
// whole request within a longer one, its body is cut off at a size limit, and connections
// are served by a fixed pool of workers larger than any plausible number of stalled ones.
//
// cpp-httplib's own read timeout counts per read, so a client sending a header line every
// few seconds would keep a worker for ever. The server's per-connection step is replaced
// here (it is a virtual member of the library's server) by one that reads through a stream
// holding the deadline, and hands the request to the library's own request handling.
#pragma once
#include <httplib.h>

#include <chrono>

namespace cliphost::serve {

// The whole head of a request (request line and headers) arrives within this
// time or the connection is closed; a client sending one header line now and
// then cannot keep a worker for longer.
inline constexpr std::chrono::seconds header_deadline{10};
// The whole request, body (an upload) included, arrives within this time.
inline constexpr std::chrono::seconds request_deadline{60};
// The largest body, as received (chunked or not) and as decoded (gzip or not): forms with
// an uploaded file are the largest requests. A body is refused as soon as it passes.
inline constexpr std::size_t max_request_bytes = 16 << 20;
// The workers serving connections; each slow client holds one for at most
// header_deadline, and the pages themselves need only a few at a time.
inline constexpr std::size_t connection_workers = 64;

// Whether the body of the request this thread is serving passed max_request_bytes as it
// was received; the library then reports a plain read failure.
bool request_body_cut_off();

// The limits above, as one server holds them (tests give shorter ones).
struct RequestLimits {
  std::chrono::milliseconds head = header_deadline;
  std::chrono::milliseconds whole = request_deadline;
  std::size_t body_bytes = max_request_bytes;
};

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(RequestLimits limits = {});

 private:
  // Reads one request with the deadline above, answers it and closes the
  // connection.
  bool process_and_close_socket(socket_t socket) override;

  RequestLimits limits_;
};

}  // namespace cliphost::serve
