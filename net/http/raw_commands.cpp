// head and do: the raw response is copied whole to the output.
#include "net/http/raw_commands.h"

#include <vector>

#include "net/http/connection.h"
#include "net/http/output.h"
#include "net/http/request.h"
#include "net/http/response_copy.h"
#include "net/http/url.h"
#include "platform/textfile.h"

namespace http {
namespace {

// The request file fills at most one 16384-byte buffer; bytes beyond are not sent.
constexpr std::size_t request_file_limit = 16384;

// Takes the named file as a new binary file, opened once the server has
// answered with success (or takes `out`), and parses the URL: 0, or 5 after the
// message.
int open_output_and_parse_url(const std::string& url, const std::optional<std::string>& file,
                              std::FILE* out, std::FILE* err, Output& output, Target& target) {
  output = file ? Output::deferred(*file, "wb") : Output(out);
  // An Output over an open `out` answers true at once, so *file is read only when a name was
  // given.
  if (!output.can_open()) {
    report_open_failure(*file, err);
    return 5;
  }
  return http_parse_url(url, target, err);
}

int read_request_file(const std::string& name, std::vector<char>& buffer, std::size_t& length,
                      std::FILE* err) {
  platform::File input = platform::open_file(name, "rb");
  if (!input) {
    std::fprintf(err, "Couldn't open %s for input.\n", name.c_str());
    return 5;
  }
  // The buffer must already hold request_file_limit bytes, since fread does not grow the vector. A
  // short count can mean the end of the file or an error, which ferror tells apart; an empty file
  // gives length 0 and is accepted.
  length = std::fread(buffer.data(), 1, request_file_limit, input.get());
  if (std::ferror(input.get())) {
    std::fputs("Error reading request file.\n", err);
    return 5;
  }
  return 0;
}

}  // namespace

// Output, URL and request size are checked before the connection is opened, so a failure in one of
// them returns before a request is sent. The receive buffer is allocated only once the request has
// gone out.
int run_head(const std::string& url, const std::optional<std::string>& file, std::FILE* out,
             std::FILE* err) {
  Output output(out);
  Target target;
  if (int result = open_output_and_parse_url(url, file, out, err, output, target)) return result;
  std::optional<std::string> request = head_request(target);
  if (!request) {
    report_request_too_long(err, head_request_buffer);
    return 5;
  }
  const auto& a = target.address;
  std::fprintf(err, "Fetching header for %s from site %s:%d [%d.%d.%d.%d].\n", target.path.c_str(),
               target.host.c_str(), target.port, a[0], a[1], a[2], a[3]);
  Connection connection;
  if (int result = connection.open(target, err)) return result;
  connection.send_all(*request);
  std::vector<char> buffer(receive_buffer_size);
  return copy_answered_response(connection, output, true, buffer, err, Answer::http_headers);
}

// One buffer serves twice: it holds the request until send_all has taken it, then receives the
// answer, so the sending must come before the copying. The request file is read first, and a
// failure there returns before the output or the URL is looked at.
int run_do(const std::string& url, const std::string& request_file,
           const std::optional<std::string>& file, std::FILE* out, std::FILE* err) {
  std::vector<char> buffer(receive_buffer_size);
  std::size_t request_length = 0;
  if (int result = read_request_file(request_file, buffer, request_length, err)) return result;
  Output output(out);
  Target target;
  if (int result = open_output_and_parse_url(url, file, out, err, output, target)) return result;
  const auto& a = target.address;
  std::fprintf(err, "Sending request to site %s:%d [%d.%d.%d.%d].\n", target.host.c_str(),
               target.port, a[0], a[1], a[2], a[3]);
  Connection connection;
  if (int result = connection.open(target, err)) return result;
  // request_length bounds the view because the buffer is longer than the request. The bytes go out
  // as they stand, so the file itself must supply the header lines and the closing empty line.
  connection.send_all(std::string_view(buffer.data(), request_length));
  return copy_answered_response(connection, output, true, buffer, err, Answer::any);
}

}  // namespace http
