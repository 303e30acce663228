// The guarded server under clients that send too slowly or too much: a body dripping past
// the request's deadline, chunked and gzip bodies past the size limit, and a declared
// length past it; the body of a form counted as decoded.
#include "cliphost/serve/guarded_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <thread>

#include "cliphost/serve/posted_body.h"

namespace cliphost::serve {
namespace {

using namespace std::chrono_literals;

// A guarded server on a free port of 127.0.0.1 whose one page counts a posted body's
// fields and bytes.
class SmallServer {
 public:
  // The port is bound before the thread starts, so port() is already right when the constructor
  // returns.
  explicit SmallServer(RequestLimits limits) : server_(limits) {
    // The limits are captured by value because the handler outlives the constructor's argument.
    // Taking a content reader leaves the reading of the body to the handler.
    server_.Post("/", [limits](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& reader) {
      PostedBody body;
      int status = read_posted_body(request, reader, limits.body_bytes, body);
      // A status of 0 means the body was read; another value is the refusal to send.
      response.status = status ? status : 200;
      std::size_t bytes = 0;
      // Only the values are counted, not the names: "a=b&c=d" gives 2 fields and 2 bytes.
      for (const auto& field : body.fields) bytes += field.second.size();
      response.set_content(std::to_string(body.fields.size()) + " " + std::to_string(bytes),
                           "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~SmallServer() {
    // The stop comes before the join, since the thread runs until listening ends.
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  GuardedServer server_;
  int port_ = 0;
  std::thread thread_;
};

// The caller closes the socket, which is returned even when the connection failed, as EXPECT_EQ
// does not end the test.
int connect_to(int port) {
  int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return socket;
}

// Sends `bytes` while the server takes them; false once it stopped taking them.
bool send_all(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; a SIGPIPE would end the
    // test program.
    ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    // A send may take only part of the bytes, so the rest goes round again.
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// What the server answered, up to its closing the connection (at most 5 s).
std::string answer_of(int socket) {
  std::string answer;
  char bytes[4096];
  for (;;) {
    pollfd item{socket, POLLIN, 0};
    // The 5 seconds apply to each wait and start afresh after every piece received.
    if (::poll(&item, 1, 5000) <= 0) break;
    ssize_t got = ::recv(socket, bytes, sizeof bytes, 0);
    if (got <= 0) break;
    answer.append(bytes, static_cast<std::size_t>(got));
  }
  return answer;
}

// An answer without a carriage return comes back whole, so a lost connection shows as an empty
// status.
std::string status_line(const std::string& answer) { return answer.substr(0, answer.find('\r')); }

std::string gzipped(const std::string& bytes) {
  z_stream stream{};
  // Window bits of 31 are 15, the largest window, plus 16, which asks zlib for a gzip wrapper.
  deflateInit2(&stream, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
  // Room for the worst case lets a single deflate call with Z_FINISH complete the stream; the
  // string is then cut to the real size.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The head is left open, without its empty line, so that each request can add its own length or
// encoding headers.
const char form_head[] =
    "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\n";

TEST(GuardedServer, BodiesPastTheLimitAreRefusedAsSoonAsTheyPassIt) {
  RequestLimits limits{2000ms, 5000ms, 64 * 1024};
  SmallServer server(limits);
  const std::string big_field = "a=" + std::string(100 * 1024, 'x');
  std::string chunked;
  // Hexadecimal 4000 is 16384 bytes of data. With 8 bytes of framing a chunk takes 16392, so the
  // received bytes pass the limit of 65536 within the fourth chunk.
  for (int i = 0; i < 64; ++i) chunked += "4000\r\n" + std::string(0x4000, 'x') + "\r\n";
  chunked += "0\r\n\r\n";
  const std::string bomb = gzipped("a=" + std::string(64 << 20, 'x'));  // 64 MiB in ~64 KiB
  struct Case {
    const char* name;
    std::string request;
    std::string status;
    std::string body;  // of a request that was read
  };
  // The length 9218 is "a=" plus 9216 bytes of value. The length 4294967296 is 2 to the 32nd,
  // which would turn into 0 if held in 32 bits.
  const Case cases[] = {
      {"a form of 9 KB",
       std::string(form_head) + "Content-Length: 9218\r\n\r\na=" + std::string(9216, 'x'),
       "HTTP/1.1 200 OK", "1 9216"},
      {"a declared length past the limit",
       std::string(form_head) + "Content-Length: 4294967296\r\n\r\n" + big_field,
       "HTTP/1.1 413 Payload Too Large", ""},
      {"a chunked body past the limit",
       std::string(form_head) + "Transfer-Encoding: chunked\r\n\r\n" + chunked,
       "HTTP/1.1 413 Payload Too Large", ""},
      {"a gzip body that inflates past the limit",
       std::string(form_head) + "Content-Encoding: gzip\r\nContent-Length: " +
           std::to_string(bomb.size()) + "\r\n\r\n" + bomb,
       "HTTP/1.1 413 Payload Too Large", ""},
      {"a gzip body within the limit",
       std::string(form_head) + "Content-Encoding: gzip\r\nContent-Length: " +
           std::to_string(gzipped("a=b&c=d").size()) + "\r\n\r\n" + gzipped("a=b&c=d"),
       "HTTP/1.1 200 OK", "2 2"},
  };
  // The cases share one server, so the last one also shows that it still serves after three
  // refusals.
  for (const Case& c : cases) {
    int socket = connect_to(server.port());
    // The result is ignored because the server may stop taking a refused body early, and its
    // answer must still arrive.
    send_all(socket, c.request);
    std::string answer = answer_of(socket);
    ::close(socket);
    EXPECT_EQ(status_line(answer), c.status) << c.name;
    if (!c.body.empty()) {
      EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), c.body) << c.name;
    }
  }
}

TEST(GuardedServer, ABodyDrippingPastTheRequestDeadlineLosesItsConnection) {
  // The head has 1 second and the whole request 1.5 seconds.
  SmallServer server({1000ms, 1500ms, 64 * 1024});
  int socket = connect_to(server.port());
  // The head is sent complete, so its own deadline no longer applies and only the request's can
  // end the connection.
  send_all(socket, std::string(form_head) + "Content-Length: 100\r\n\r\n");
  auto started = std::chrono::steady_clock::now();
  bool closed = false;
  for (int i = 0; i < 100 && !closed; ++i) {
    if (!send_all(socket, "x")) break;
    pollfd item{socket, POLLIN, 0};
    char byte;
    // The 100 ms wait also paces the drip, so the full 100 bytes would take about 10 seconds. The
    // peek returns 0 for a closed connection and 1 for the start of an answer, and either ends the
    // loop.
    closed = ::poll(&item, 1, 100) > 0 && ::recv(socket, &byte, 1, MSG_PEEK) >= 0;
  }
  EXPECT_TRUE(closed);
  // The bound of 4 seconds leaves slack over the 1.5 second deadline yet stays far below the 10
  // seconds of a full drip.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
  ::close(socket);
}

}  // namespace
}  // namespace cliphost::serve
