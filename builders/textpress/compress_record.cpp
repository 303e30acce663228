// The fast compressor: the same matches as the plain scan, found through chains of
// earlier positions that share a three-byte hash, walked from the oldest position
// inside the 2047-byte window forward, so the first longest match is the farthest back.
#include "builders/textpress/compress_record.h"

#include <cstdint>
#include <algorithm>
#include <cstring>

#include "builders/textpress/token_writer.h"

namespace textpress {
namespace {

constexpr int hash_bits = 13;
constexpr std::size_t bucket_count = std::size_t{1} << hash_bits;

std::uint32_t hash_three(const unsigned char* at) {
  std::uint32_t key = std::uint32_t{at[0]} << 16 | std::uint32_t{at[1]} << 8 | at[2];
  return (key * 2654435761u) >> (32 - hash_bits);
}

// Positions that share a hash, each linked to the next later one; a bucket's head is
// moved past positions that have left the window as the scan goes on.
struct MatchIndex {
  std::uint16_t head[bucket_count];
  std::uint16_t next[record_text_size];
  std::uint16_t bucket[record_text_size];

  void build(const unsigned char* in, std::size_t size) {
    std::memset(head, 0xFF, sizeof head);
    if (size < min_match_length) return;
    for (std::size_t i = size - min_match_length + 1; i-- > 0;) {
      std::uint32_t h = hash_three(in + i);
      bucket[i] = static_cast<std::uint16_t>(h);
      next[i] = head[h];
      head[h] = static_cast<std::uint16_t>(i);
    }
  }
};

std::size_t common_length(const unsigned char* a, const unsigned char* b, std::size_t limit) {
  std::size_t length = 0;
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

}  // namespace

std::size_t compress_record(unsigned char* out, const unsigned char* in, std::size_t length) {
  if (length == 0 || length > record_text_size) return 0;
  static thread_local MatchIndex index;
  index.build(in, length);
  TokenWriter writer(out);
  std::size_t current = 0;
  while (current < length) {
    std::size_t best_length = 0, best_position = 0;
    if (current + min_match_length < length) {  // the last byte is never matched
      std::size_t longest = std::min(max_match_length, length - 1 - current);
      std::size_t oldest = current > max_match_distance ? current - max_match_distance : 0;
      std::uint16_t& head = index.head[index.bucket[current]];
      while (head < oldest) head = index.next[head];  // positions that left the window
      for (std::size_t p = head; p < current; p = index.next[p]) {
        std::size_t found = common_length(in + p, in + current, longest);
        if (found > best_length) {
          best_length = found;
          best_position = p;
          if (found == longest) break;
        }
      }
    }
    if (best_length >= min_match_length) {
      writer.back_reference(current - best_position, best_length);
      current += best_length;
    } else {
      writer.literal(in[current++]);
    }
  }
  return merge_escaped_bytes(out, writer.finish());
}

}  // namespace textpress
