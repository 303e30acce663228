// The fast compressor: the same matches as the plain scan, found through chains of
// earlier positions that share a three-byte hash, walked from the oldest position
// inside the 2047-byte window forward, so the first longest match is the farthest back.
#include "builders/textpress/compress_record.h"

#include <cstdint>
#include <algorithm>
#include <bit>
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
  // The piece with zero padding, so comparisons may load 8 bytes at any position.
  unsigned char text[record_text_size + 16];

  void build(const unsigned char* in, std::size_t size) {
    std::memcpy(text, in, size);
    std::memset(text + size, 0, 16);
    std::memset(head, 0xFF, sizeof head);
    if (size < min_match_length) return;
    for (std::size_t i = size - min_match_length + 1; i-- > 0;) {
      std::uint32_t h = hash_three(text + i);
      next[i] = head[h];
      head[h] = static_cast<std::uint16_t>(i);
    }
  }
};

std::uint64_t load_eight(const unsigned char* at) {
  std::uint64_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// How many leading bytes of a and b agree, at most `limit` (at most 10): eight bytes at
// a time, since both lie in the padded piece.
std::size_t common_length(const unsigned char* a, const unsigned char* b, std::size_t limit) {
  std::uint64_t difference = load_eight(a) ^ load_eight(b);
  if (difference != 0) {
    std::size_t same = (std::endian::native == std::endian::little ? std::countr_zero(difference)
                                                                   : std::countl_zero(difference)) / 8;
    return std::min(same, limit);
  }
  std::size_t length = std::min<std::size_t>(8, limit);
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

}  // namespace

std::size_t compress_record(unsigned char* out, const unsigned char* in, std::size_t length) {
  if (length == 0 || length > record_text_size) return 0;
  static thread_local MatchIndex index;
  index.build(in, length);
  const unsigned char* text = index.text;
  TokenWriter writer(out, true);
  std::size_t current = 0;
  while (current < length) {
    std::size_t best_length = 0, best_position = 0;
    if (current + min_match_length < length) {  // the last byte is never matched
      std::size_t longest = std::min(max_match_length, length - 1 - current);
      std::size_t oldest = current > max_match_distance ? current - max_match_distance : 0;
      std::uint16_t& head = index.head[hash_three(text + current)];
      while (head < oldest) head = index.next[head];  // positions that left the window
      for (std::size_t p = head; p < current; p = index.next[p]) {
        // Only a longer match can win, and a longer one must agree at the best length.
        if (text[p + best_length] != text[current + best_length]) continue;
        std::size_t found = common_length(text + p, text + current, longest);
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
  return writer.finish();
}

}  // namespace textpress
