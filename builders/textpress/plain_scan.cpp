// The reference compressor: the match search as a plain scan, no index structures.
#include <algorithm>
#include <cstring>

#include "builders/textpress/compress_record.h"
#include "builders/textpress/token_writer.h"

namespace textpress {
namespace {

struct Match {
  std::size_t distance = 0, length = 0;
};

// Longest match first; for each length the earliest position (the farthest back) wins.
Match find_longest_match_plain(const unsigned char* in, std::size_t size, std::size_t current) {
  if (current + min_match_length >= size) return {};  // the last byte is never matched
  std::size_t longest = std::min(max_match_length, size - 1 - current);
  std::size_t first = current > max_match_distance ? current - max_match_distance : 0;
  for (std::size_t length = longest; length >= min_match_length; --length) {
    for (std::size_t p = first; p < current; ++p) {
      if (std::memcmp(in + p, in + current, length) == 0) return {current - p, length};
    }
  }
  return {};
}

}  // namespace

std::size_t compress_record_plain_scan(unsigned char* out, const unsigned char* in,
                                       std::size_t length) {
  if (length == 0 || length > record_text_size) return 0;
  TokenWriter writer(out);
  for (std::size_t current = 0; current < length;) {
    Match match = find_longest_match_plain(in, length, current);
    if (match.length > 0) {
      writer.back_reference(match.distance, match.length);
      current += match.length;
    } else {
      writer.literal(in[current++]);
    }
  }
  return merge_escaped_bytes(out, writer.finish());
}

}  // namespace textpress
