// The request texts of HTTP/1.0 GET and HEAD, refused when they would not fit their buffers.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

#include "net/http/url.h"

namespace http {

constexpr std::size_t get_request_buffer = 1024;
constexpr std::size_t head_request_buffer = 512;

// GET of the target's path; with `range_start` the "Range: bytes=N-" line is added.
// Empty when the text (and its terminator) would not fit the 1024-byte buffer.
std::optional<std::string> get_request(const Target& target, std::optional<long> range_start);

// HEAD of the target's path; empty when it would not fit the 512-byte buffer.
std::optional<std::string> head_request(const Target& target);

// The refusal message for a request that does not fit `buffer_size` bytes.
void report_request_too_long(std::FILE* err, std::size_t buffer_size);

}  // namespace http
