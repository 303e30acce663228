// Request texts, byte for byte.
#include "net/http/request.h"

namespace http {
namespace {

// Builds the GET and HEAD texts from a target's path and host, each closed by an empty line. Both
// pass through fitting, which returns nothing when the text is too long.
constexpr const char* user_agent_line =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 5.0; Windows 98)\r\n";

std::optional<std::string> fitting(std::string text, std::size_t buffer_size) {
  // The extra one is the terminator: 511 characters fit a 512-byte buffer, 512 do not.
  if (text.size() + 1 > buffer_size) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> get_request(const Target& target, std::optional<long> range_start) {
  // The Host line never carries the port.
  std::string text =
      "GET " + target.path + " HTTP/1.0\r\nHost: " + target.host + "\r\n" + user_agent_line;
  // Tests for presence, not value, so a start of 0 also adds the line.
  if (range_start) text += "Range: bytes=" + std::to_string(*range_start) + "-\r\n";
  text += "\r\n";
  return fitting(std::move(text), get_request_buffer);
}

std::optional<std::string> head_request(const Target& target) {
  std::string text = "HEAD " + target.path + " HTTP/1.0\r\nHost: " + target.host + "\r\n" +
                     user_agent_line + "\r\n";
  return fitting(std::move(text), head_request_buffer);
}

void report_request_too_long(std::FILE* err, std::size_t buffer_size) {
  std::fprintf(err, "URL too long: the request would not fit its %zu-byte buffer.\n", buffer_size);
}

}  // namespace http
