// The head and do commands: every received byte written, progress always shown.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

namespace http {

// HEAD request for `url`; the answer goes to `file` or to `out`.
int run_head(const std::string& url, const std::optional<std::string>& file, std::FILE* out,
             std::FILE* err);

// Sends the bytes of `request_file` (at most 16384) to the URL's host and port.
int run_do(const std::string& url, const std::string& request_file,
           const std::optional<std::string>& file, std::FILE* out, std::FILE* err);

}  // namespace http
