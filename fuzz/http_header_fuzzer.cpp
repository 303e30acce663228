// The HTTP header reader fed a server's answer in chunks, as the receive loop hands them
// over: the first byte sets the chunk size and whether a download is being resumed. The
// body start must lie inside the chunk that ended the header block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "net/http/header_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputBytes input(data, size);
  std::uint8_t shape = input.take();
  bool resuming = (shape & 0x80) != 0;
  std::size_t chunk_size = (shape & 0x7F) + 1;
  std::string_view answer = input.rest();

  http::HeaderScanner scanner(resuming, fuzz::null_stream());
  for (std::size_t at = 0; at < answer.size(); at += chunk_size) {
    std::string_view chunk = answer.substr(at, chunk_size);
    std::size_t body_start = 0;
    http::HeaderScanner::Step step = scanner.scan(chunk, body_start);
    if (step == http::HeaderScanner::Step::abort) break;
    if (step == http::HeaderScanner::Step::body) {
      if (body_start > chunk.size()) std::abort();
      break;
    }
  }
  scanner.expected_length();

  // The two line matchers on the answer's first line.
  std::string_view line = answer.substr(0, answer.find('\n'));
  long number = 0;
  http::match_status_line(line, number);
  http::match_content_length(line, number);
  return 0;
}
