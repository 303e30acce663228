// Fetching an HTTP line's source into its result file: http and https through
// libcurl, local paths and file: addresses copied.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class SourceKind { web, local, unsupported };

// "http://" and "https://" (any case) are web addresses; "file:" addresses and
// anything without a "scheme://" are local paths; any other scheme is
// unsupported.
SourceKind source_kind(std::string_view source);
// The local path of a local source: a "file:" address loses "file://" and a
// "localhost" host, and %XX escapes are decoded; a plain path stays as it is.
std::string local_path(std::string_view source);

struct FetchSettings {
  std::uint64_t max_bytes = 64ull << 20; // a larger answer or file is refused
  long connect_timeout_seconds = 30;
  long timeout_seconds = 300; // the whole transfer
  int max_redirects = 10;
  // libcurl CONNECT_TO entries "HOST:PORT:CONNECT_HOST:CONNECT_PORT": where a
  // host's connections go instead (a local mirror, or a test server).
  std::vector<std::string> connect_to;
};

struct FetchResult {
  bool ok = false;
  std::uint64_t bytes = 0;
  std::string message;      // why it failed
  std::string content_type; // the answer's Content-Type (web fetches), as sent
};

// Called now and then during a transfer with the bytes received so far.
using FetchProgress = std::function<void(std::uint64_t bytes)>;

// Fetches `source` into `destination` (replaced). On failure no destination
// file is left.
FetchResult fetch(const std::string &source, const std::string &destination,
                  const FetchSettings &settings, const FetchProgress &progress);

} // namespace host
