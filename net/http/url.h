// The one target of a run: host, port, path and IPv4 address, taken from a URL.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace http {

constexpr std::size_t max_host_length = 63;  // the host buffer holds 64 bytes

struct UrlParts {
  std::string host;
  int port = 80;
  std::string path = "/";
};

struct Target {
  std::string host;
  int port = 80;
  std::string path = "/";
  std::array<std::uint8_t, 4> address{};  // in network order
};

// Splits a URL: optional "http://" in any case, host up to '/', ':' or the end,
// ":port" read as atoi does, then the path from the next '/' ("/" when none).
UrlParts split_url(std::string_view url);

enum class DottedHost { no, yes, out_of_range };

// Whether `host` is "%d.%d.%d.%d" and nothing more; `address` gets the four numbers
// when each is 0-255 (out_of_range otherwise, and `address` is left alone).
DottedHost dotted_address(std::string_view host, std::array<std::uint8_t, 4>& address);

// Fills `target` from `url`, resolving the host unless it is a dotted address.
// Messages go to `err`. Result 0, or 5 before anything is sent when the URL
// holds a blank or control character, the port is outside 1-65535, a dotted
// number is above 255, or the host is too long or not resolved.
int http_parse_url(std::string_view url, Target& target, std::FILE* err);

}  // namespace http
