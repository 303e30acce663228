// Reading the source in large blocks, as text, and cleaning it in the same pass: runs of
// ordinary bytes are copied whole, only CR and NUL bytes need a look of their own.
#include "builders/textpress/cleaned_source.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "builders/textpress/lock.h"

namespace textpress {
namespace {

constexpr std::size_t block_size = 1 << 16;

// Where the first NUL or CR in [from, to) is, or `to`. Eight bytes at a time: the lowest
// byte flagged by the zero-byte test is always a true hit.
std::size_t find_nul_or_cr(const unsigned char* bytes, std::size_t from, std::size_t to) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    for (; from + 8 <= to; from += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + from, sizeof word);
      std::uint64_t crs = word ^ (ones * '\r');
      std::uint64_t hits = ((word - ones) & ~word & highs) | ((crs - ones) & ~crs & highs);
      if (hits != 0) return from + std::countr_zero(hits) / 8;
    }
  }
  while (from < to && bytes[from] != 0 && bytes[from] != '\r') ++from;
  return from;
}

}  // namespace

CleanedSource::CleanedSource(std::FILE* source, bool locked)
    : source_(source), locked_(locked), block_(block_size + 1) {}

bool CleanedSource::read_block() {
  std::size_t kept = 0;
  if (held_cr_) block_[kept++] = '\r';
  held_cr_ = false;
  std::size_t got = std::fread(block_.data() + kept, 1, block_size, source_);
  end_ = kept + got;
  at_ = 0;
  if (got > 0 && block_[end_ - 1] == '\r') {
    --end_;
    held_cr_ = true;
  }
  return end_ > 0 || held_cr_;
}

unsigned char CleanedSource::next_text_byte() {
  unsigned char byte = block_[at_++];
  // A CR before the block's end is never held, so its LF, if any, is in this block.
  if (byte == '\r' && at_ < end_ && block_[at_] == '\n') byte = block_[at_++];
  return byte;
}

void CleanedSource::copy_span(unsigned char* to, std::size_t count) {
  const unsigned char* from = block_.data() + at_;
  if (locked_) {
    for (std::size_t i = 0; i < count; ++i) to[i] = scramble_byte(from[i]);
  } else {
    std::memcpy(to, from, count);
  }
  at_ += count;
}

std::size_t CleanedSource::fill(unsigned char* piece, std::size_t filled, std::size_t capacity) {
  while (filled < capacity) {
    if (at_ == end_) {
      if (!read_block()) break;
      if (at_ == end_) continue;  // only a held CR so far
    }
    if (first_byte_) {
      first_byte_ = false;
      if (locked_) {
        piece[filled++] = next_text_byte();
        continue;
      }
    }
    std::size_t stop = std::min(end_, at_ + (capacity - filled));
    std::size_t span = find_nul_or_cr(block_.data(), at_, stop);
    std::size_t count = span - at_;
    copy_span(piece + filled, count);
    filled += count;
    if (at_ == stop) continue;
    unsigned char byte = next_text_byte();  // a NUL, or a CR that may start a CR LF pair
    if (byte != 0) piece[filled++] = locked_ ? scramble_byte(byte) : byte;
  }
  return filled;
}

}  // namespace textpress
