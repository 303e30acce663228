// The header block walk: CR ignored, LF ends a line, an empty line ends the block.
#include "net/http/header_reader.h"

#include <unistd.h>

#include <algorithm>

#include "net/http/c_numbers.h"
#include "platform/ascii.h"

namespace http {

// Turns the received bytes of a response header block into printed lines, a status, a body length
// and a range start. read_headers receives chunks and passes each one to a single HeaderScanner,
// which keeps the unfinished line, the counters and the values found from one chunk to the next.
// scan gathers a line up to its LF, end_line prints it, and examine runs the three matchers on it.
// An abort in examine travels back through end_line and scan after its message was written. Once
// an empty line ends the block, block_acceptable judges what only the whole block can show.
bool match_status_line(std::string_view line, long& status) {
  constexpr std::string_view prefix = "HTTP/";
  if (line.substr(0, prefix.size()) != prefix) return false;
  std::size_t at = prefix.size();
  long major = 0, minor = 0;
  if (!scan_long(line, at, major)) return false;
  if (at >= line.size() || line[at] != '.') return false;
  ++at;
  // The minor number takes every digit it meets: in "HTTP/1.1404" it becomes 1404, no status is
  // left to read, and the line does not match.
  if (!scan_long(line, at, minor)) return false;
  // The blank of the pattern matches any run of white space, also none.
  return scan_long(line, at, status);
}

bool match_content_length(std::string_view line, long& length) {
  constexpr std::string_view name = "Content-Length:";
  if (!platform::starts_with_ignoring_ascii_case(line, name)) return false;
  // The name alone decides the result, so the line counts as matched whatever text_to_long makes
  // of the rest.
  length = text_to_long(line.substr(name.size()));
  return true;
}

bool match_content_range(std::string_view line, long& start) {
  constexpr std::string_view name = "Content-Range:";
  if (!platform::starts_with_ignoring_ascii_case(line, name)) return false;
  std::size_t at = name.size();
  while (at < line.size() && is_c_space(line[at])) ++at;
  if (!platform::starts_with_ignoring_ascii_case(line.substr(at), "bytes")) return false;
  // Steps over the five letters of "bytes". From "bytes 500-999/1000" the scan then takes 500; the
  // end and the total stay unread.
  at += 5;
  return scan_long(line, at, start);
}

HeaderScanner::HeaderScanner(bool resuming, std::FILE* err)
    : HeaderScanner(resuming, err, ::isatty(::fileno(err)) == 1) {}

HeaderScanner::Step HeaderScanner::scan(std::string_view chunk, std::size_t& body_start) {
  for (std::size_t i = 0; i < chunk.size(); ++i) {
    char c = chunk[i];
    // Counts each byte before looking at it, skipped CRs and cut characters included: byte 65536
    // is still walked, the next one aborts.
    if (++bytes_ > header_bytes_limit) {
      std::fprintf(err_, "Error: Server sent more than %zu bytes of headers.  Aborting.\n",
                   header_bytes_limit);
      return Step::abort;
    }
    if (c == '\r') continue;
    if (c == '\n') {
      if (line_.empty()) {
        // May equal chunk.size() when the LF is the chunk's last byte; then no body byte has
        // arrived yet.
        body_start = i + 1;
        return Step::body;
      }
      if (end_line() == Step::abort) return Step::abort;
      continue;
    }
    // Characters past the limit are dropped, and line_cut_ keeps the message to one per line.
    if (line_.size() < header_line_limit) {
      line_ += c;
    } else if (!line_cut_) {
      std::fprintf(err_, "Error: Server sent line longer than %ld characters!  Ignoring extra.\n",
                   static_cast<long>(header_line_limit));
      line_cut_ = true;
    }
  }
  return Step::more;
}

HeaderScanner::Step HeaderScanner::end_line() {
  if (++lines_ > header_count_limit) {
    std::fprintf(err_, "Error: Server sent more than %zu header lines.  Aborting.\n",
                 header_count_limit);
    return Step::abort;
  }
  // Shown as a C string: a NUL byte in the line ends what is printed.
  std::string_view line(line_.data(), std::min(line_.size(), line_.find('\0')));
  std::string shown = terminal_ ? platform::escaped_controls(line) : std::string(line);
  std::fputc('[', err_);
  std::fwrite(shown.data(), 1, shown.size(), err_);
  std::fputs("]\n", err_);
  // Gets the whole kept line, including a NUL and what follows it, not the escaped copy. It has to
  // run before line_ is cleared.
  Step step = examine(line_);
  line_.clear();
  line_cut_ = false;
  return step;
}

HeaderScanner::Step HeaderScanner::examine(const std::string& line) {
  long status = 0;
  if (match_status_line(line, status)) {
    status_ = status;
    // A 200 carries the body from byte 0, so its bytes do not belong where a resumed file ends.
    if (resuming_ && status == 200) {
      std::fputs("Server does not honor byteranges.  Aborting.\n", err_);
      return Step::abort;
    }
    // A part of the file where the whole was asked for is no success.
    if (!resuming_ && status == 206) {
      std::fputs("Server sent part of the file where the whole was asked for.  Aborting.\n", err_);
      return Step::abort;
    }
    if (status != 200 && status != 206) {
      std::fputs("Aborting.\n", err_);
      return Step::abort;
    }
  }
  long length = 0;
  if (match_content_length(line, length)) expected_length_ = length;
  long start = 0;
  if (match_content_range(line, start)) {
    // Two ranges leave it open where the body starts.
    if (++content_ranges_ > 1) {
      std::fputs("Server sent more than one Content-Range: header.  Aborting.\n", err_);
      return Step::abort;
    }
    range_start_ = start;
  }
  return Step::more;
}

// The checks that need the whole block: a status line came, and a resumed body
// starts where the file ends.
static bool block_acceptable(const HeaderScanner& scanner, bool resuming, long resume_at,
                             std::FILE* err) {
  // A matched status other than 200 or 206 has already aborted in examine, so 0 means that no line
  // matched, as in a block that opens with an empty line.
  if (scanner.status() == 0) {
    std::fputs("Server sent no HTTP status line.  Aborting.\n", err);
    return false;
  }
  // A missing range is -1 and so differs from a resume_at of 0 or more. With resume_at 500, "bytes
  // 0-999/1000" gives 0 and is refused too.
  if (resuming && scanner.range_start() != resume_at) {
    if (scanner.range_start() < 0)
      std::fputs("Server sent no Content-Range: header.  Aborting.\n", err);
    else
      std::fprintf(err, "Server resumed at byte %ld, not at %ld.  Aborting.\n",
                   scanner.range_start(), resume_at);
    return false;
  }
  return true;
}

HeaderResult read_headers(Connection& connection, char* buffer, std::size_t size, bool resuming,
                          std::FILE* err, long resume_at) {
  std::fputs("\nRetrieving headers:\n", err);
  HeaderScanner scanner(resuming, err);
  HeaderResult result;
  // Set once, before the loop, so that arriving lines cannot push it back.
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(connection.header_seconds());
  for (;;) {
    long got = connection.receive_until(buffer, size, deadline);
    // timed_out() alone could also mean the idle limit; the clock tells them apart, and an idle
    // timeout before the deadline ends as receive_failed below.
    if (got < 0 && connection.timed_out() && std::chrono::steady_clock::now() >= deadline) {
      std::fprintf(err, "Error: Server sent no whole header block within %d seconds.  Aborting.\n",
                   connection.header_seconds());
      result.outcome = HeaderResult::Outcome::aborted;
      return result;
    }
    if (got < 0) {
      std::fprintf(err, "Error %ld while retrieving headers.\n", got);
      result.outcome = HeaderResult::Outcome::receive_failed;
      return result;
    }
    if (got == 0) {
      std::fputs("Warning: Server sent no data bytes.\n", err);
      result.outcome = HeaderResult::Outcome::closed;
      return result;
    }
    // Each receive overwrites the buffer, so the result describes the last chunk only: 1000 bytes
    // with body_start 180 leave 820 body bytes for the caller.
    result.chunk_length = static_cast<std::size_t>(got);
    HeaderScanner::Step step =
        scanner.scan(std::string_view(buffer, result.chunk_length), result.body_start);
    if (step == HeaderScanner::Step::abort) {
      result.outcome = HeaderResult::Outcome::aborted;
      return result;
    }
    if (step == HeaderScanner::Step::body) {
      if (!block_acceptable(scanner, resuming, resume_at, err)) {
        result.outcome = HeaderResult::Outcome::aborted;
        return result;
      }
      result.outcome = HeaderResult::Outcome::body;
      result.expected_length = scanner.expected_length();
      return result;
    }
  }
}

}  // namespace http
