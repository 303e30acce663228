// URL splitting, dotted addresses and host lookup (IPv4 only).
#include "net/http/url.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "net/http/c_numbers.h"
#include "platform/ascii.h"

namespace http {
namespace {

// Turns a URL into a target to connect to: the text is split into host, port and path, and the
// host becomes four address bytes. http_parse_url drives the rest: it refuses blanks and control
// characters, calls split_url, checks host length and port, tries the host as a dotted address and
// asks the resolver only when it is not one. No state is kept between calls.
bool starts_with_scheme(std::string_view url) {
  return platform::starts_with_ignoring_ascii_case(url, "http://");
}

// One "%d" of the dotted pattern. `in_range` is cleared for a number outside
// 0-255, which no address byte can hold.
bool scan_address_byte(std::string_view text, std::size_t& position, std::uint8_t& byte,
                       bool& in_range) {
  // Works on a copy, so a failed scan leaves the caller's position where it was.
  std::size_t at = position;
  while (at < text.size() && is_c_space(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
  unsigned value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + static_cast<unsigned>(text[at] - '0');
    if (value > 255) {
      in_range = false;
      value = 256;  // stays out of range however many digits follow
    }
  }
  // "-0" still counts as 0, while "-1" has the value 1 here and is out of range only for its sign.
  if (negative && value != 0) in_range = false;
  byte = static_cast<std::uint8_t>(value);
  position = at;
  return true;
}

// Blanks and control characters would end the request line or start a header
// line of their own; such a URL is never sent.
bool has_blank_or_control(std::string_view url) {
  for (char c : url) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return true;
  }
  return false;
}

bool resolve_host(const std::string& host, std::array<std::uint8_t, 4>& address) {
  addrinfo hints{};
  // Asking for IPv4 answers only is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* answer = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &answer) != 0 || !answer) return false;
  const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(answer->ai_addr);
  // The first answer is taken; sin_addr is already in network order, as Target wants it.
  std::memcpy(address.data(), &ipv4->sin_addr, 4);
  ::freeaddrinfo(answer);
  return true;
}

}  // namespace

UrlParts split_url(std::string_view url) {
  UrlParts parts;
  std::size_t at = starts_with_scheme(url) ? 7 : 0;
  std::size_t host_end = url.find_first_of("/:", at);
  if (host_end == std::string_view::npos) host_end = url.size();
  parts.host = std::string(url.substr(at, host_end - at));
  std::size_t rest = host_end;
  if (rest < url.size() && url[rest] == ':') {
    long port = text_to_long(url.substr(rest + 1));
    // Clamped before narrowing: with a 64-bit long, 4294967376 (2^32 + 80) would otherwise wrap to
    // port 80 instead of failing the range check.
    parts.port = port > INT32_MAX   ? INT32_MAX
                 : port < INT32_MIN ? INT32_MIN
                                    : static_cast<int>(port);
    // Whatever stands between the port's digits and the next '/' is dropped: ":81x/p" gives port
    // 81 and path "/p".
    rest = url.find('/', rest + 1);
    if (rest == std::string_view::npos) rest = url.size();
  }
  if (rest < url.size()) parts.path = std::string(url.substr(rest));
  return parts;
}

DottedHost dotted_address(std::string_view host, std::array<std::uint8_t, 4>& address) {
  std::array<std::uint8_t, 4> bytes{};
  std::size_t at = 0;
  bool in_range = true;
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at >= host.size() || host[at] != '.') return DottedHost::no;
      ++at;
    }
    if (!scan_address_byte(host, at, bytes[i], in_range)) return DottedHost::no;
  }
  // Only the whole host: "127.0.0.1.example.invalid" and "127.0.0.1x" are names to look up.
  if (at != host.size()) return DottedHost::no;
  if (!in_range) return DottedHost::out_of_range;
  address = bytes;
  return DottedHost::yes;
}

int http_parse_url(std::string_view url, Target& target, std::FILE* err) {
  if (has_blank_or_control(url)) {
    std::fputs("Bad URL: it holds a blank or a control character.\n", err);
    return 5;
  }
  UrlParts parts = split_url(url);
  if (parts.host.size() > max_host_length) {
    std::fprintf(err, "Host name longer than %zu characters: %s\n", max_host_length,
                 parts.host.c_str());
    return 5;
  }
  if (parts.port < 1 || parts.port > 65535) {
    std::fprintf(err, "Bad URL: port %d is outside 1-65535.\n", parts.port);
    return 5;
  }
  // From here on a failure leaves `target` partly filled; the earlier refusals do not touch it.
  target.host = parts.host;
  target.port = parts.port;
  target.path = parts.path;
  DottedHost dotted = dotted_address(target.host, target.address);
  if (dotted == DottedHost::out_of_range) {
    std::fprintf(err, "Bad URL: address %s has a number outside 0-255.\n", target.host.c_str());
    return 5;
  }
  if (dotted == DottedHost::yes) return 0;
  if (resolve_host(target.host, target.address)) return 0;
  std::fprintf(err, "DNS lookup failed on site %s.\n", target.host.c_str());
  return 5;
}

}  // namespace http
