// Reading the response header block: lines shown in brackets, the status line and
// "Content-Length:" examined, the body start located in the last chunk received.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "net/http/connection.h"

namespace http {

constexpr std::size_t header_line_limit = 256;
// A header block larger than this is no answer worth reading; the transfer
// stops.
constexpr std::size_t header_count_limit = 200;
constexpr std::size_t header_bytes_limit = 64 * 1024;

// Walks header bytes chunk by chunk; keeps the line in progress between chunks.
// Printed lines escape control bytes ("\x1B") on a terminal, as pdbdump does, so that no
// sequence from a server retitles or rewrites it.
class HeaderScanner {
 public:
  enum class Step { more, body, abort };

  // Header lines are shown with their control bytes escaped when `err` is a terminal.
  HeaderScanner(bool resuming, std::FILE* err);
  HeaderScanner(bool resuming, std::FILE* err, bool terminal)
      : resuming_(resuming), err_(err), terminal_(terminal) {}

  // Walks `chunk`. On Step::body, `body_start` is the offset of the first body
  // byte. More than header_count_limit lines or header_bytes_limit bytes abort
  // with a message.
  Step scan(std::string_view chunk, std::size_t& body_start);
  long expected_length() const { return expected_length_; }
  long status() const { return status_; }            // 0 when none came
  long range_start() const { return range_start_; }  // -1 when none came

 private:
  Step end_line();
  Step examine(const std::string& line);

  bool resuming_;
  std::FILE* err_;
  bool terminal_ = false;
  int content_ranges_ = 0;
  std::string line_;
  bool line_cut_ = false;
  long expected_length_ = 0;
  long status_ = 0;
  long range_start_ = -1;
  std::size_t lines_ = 0;
  std::size_t bytes_ = 0;
};

// "HTTP/%d.%d %ld" matched in full: stores the third number.
bool match_status_line(std::string_view line, long& status);
// "Content-Length:" in any case, blanks skipped, then a number; false when the
// name differs.
bool match_content_length(std::string_view line, long& length);
// "Content-Range:" in any case, then "bytes" and the first byte's position;
// false when the name differs or no position follows.
bool match_content_range(std::string_view line, long& start);

struct HeaderResult {
  enum class Outcome { body, aborted, receive_failed, closed } outcome = Outcome::closed;
  std::size_t body_start = 0;    // first body byte inside the buffer
  std::size_t chunk_length = 0;  // bytes of the last chunk in the buffer
  long expected_length = 0;      // 0 when no "Content-Length:" came
};

// Prints "\nRetrieving headers:\n", then receives into `buffer` until the
// header block ends, a status line aborts, or the connection fails or closes
// (with their messages). A block without a status line aborts; so does a
// resumed answer (206) whose Content-Range does not start at `resume_at`, one with two
// Content-Range lines, a 206 to a request that asked for no range, and a block that has
// not ended within the connection's header_seconds.
HeaderResult read_headers(Connection& connection, char* buffer, std::size_t size, bool resuming,
                          std::FILE* err, long resume_at = 0);

}  // namespace http
