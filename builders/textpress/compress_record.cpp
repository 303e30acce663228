// The fast compressor: the same matches as the plain scan, found through chains of
// earlier positions that share a three-byte hash, walked from the oldest position
// inside the 2047-byte window forward, so the first longest match is the farthest back.
#include "builders/textpress/compress_record.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "builders/textpress/token_writer.h"

namespace textpress {
namespace {

constexpr int hash_bits = 13;
constexpr std::size_t bucket_count = std::size_t{1} << hash_bits;

// The three bytes at `at`, read as part of a four-byte word (one load rather than three;
// the piece is padded), hashed to a bucket.
std::uint32_t hash_three(const unsigned char* at) {
  std::uint32_t key;
  std::memcpy(&key, at, sizeof key);
  key = std::endian::native == std::endian::little ? key << 8 : key >> 8;
  return (key * 2654435761u) >> (32 - hash_bits);
}

// Positions that share a hash, each linked to the next later one; a bucket's head is
// moved past positions that have left the window as the scan goes on.
struct MatchIndex {
  std::uint16_t head[bucket_count];
  std::uint16_t next[record_text_size];
  // The piece with zero padding, so comparisons may load 8 bytes at any position.
  unsigned char text[record_text_size + 16];
  std::size_t size = 0;
  bool chained = false;

  void load(const unsigned char* in, std::size_t length) {
    std::memcpy(text, in, length);
    std::memset(text + length, 0, 16);
    size = length;
    chained = false;
  }

  // Built only when first needed: a piece whose every match is the farthest-back one of
  // the greatest possible length (one repeated byte) never needs the chains.
  void build_chains() {
    std::memset(head, 0xFF, sizeof head);
    for (std::size_t i = size - min_match_length + 1; i-- > 0;) {
      std::uint32_t h = hash_three(text + i);
      next[i] = head[h];
      head[h] = static_cast<std::uint16_t>(i);
    }
    chained = true;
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
                                                                   : std::countl_zero(difference)) /
                       8;
    return std::min(same, limit);
  }
  std::size_t length = std::min<std::size_t>(8, limit);
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

struct Match {
  std::size_t position = 0, length = 0;
};

// The longest match at `current`, farthest back among equals; length 0 when there is none.
Match find_longest_match(MatchIndex& index, std::size_t current) {
  // The last byte is never matched, and the first has nothing before it.
  if (current == 0 || current + min_match_length >= index.size) return {};
  const unsigned char* text = index.text;
  std::size_t longest = std::min(max_match_length, index.size - 1 - current);
  std::size_t oldest = current > max_match_distance ? current - max_match_distance : 0;
  // The best answer there can be: the farthest position with the greatest length.
  if (common_length(text + oldest, text + current, longest) == longest) {
    return {oldest, longest};
  }
  if (!index.chained) index.build_chains();
  std::uint16_t& head = index.head[hash_three(text + current)];
  while (head < oldest) head = index.next[head];  // positions that left the window
  Match best;
  for (std::size_t p = head; p < current; p = index.next[p]) {
    // Only a longer match can win, and a longer one must agree at the best length.
    if (text[p + best.length] != text[current + best.length]) continue;
    std::size_t found = common_length(text + p, text + current, longest);
    if (found > best.length) {
      best = {p, found};
      if (found == longest) break;
    }
  }
  return best.length >= min_match_length ? best : Match{};
}

}  // namespace

std::size_t compress_record(unsigned char* out, const unsigned char* in, std::size_t length) {
  if (length == 0 || length > record_text_size) return 0;
  static thread_local MatchIndex index;
  index.load(in, length);
  TokenWriter writer(out, true);
  for (std::size_t current = 0; current < length;) {
    Match match = find_longest_match(index, current);
    if (match.length > 0) {
      writer.back_reference(current - match.position, match.length);
      current += match.length;
    } else {
      writer.literal(in[current++]);
    }
  }
  return writer.finish();
}

}  // namespace textpress
