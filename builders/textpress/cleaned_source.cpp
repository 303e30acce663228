// Reading the source in large blocks, in text mode, and cleaning it.
#include "builders/textpress/cleaned_source.h"

#include "builders/textpress/lock.h"
#include "platform/textfile.h"

namespace textpress {
namespace {

constexpr std::size_t block_size = 1 << 16;

}  // namespace

bool CleanedSource::read_block() {
  std::string raw = held_cr_ ? "\r" : "";
  held_cr_ = false;
  std::size_t kept = raw.size();
  raw.resize(kept + block_size);
  std::size_t got = std::fread(raw.data() + kept, 1, block_size, source_);
  raw.resize(kept + got);
  if (got > 0 && raw.back() == '\r') {  // it may be the first half of a CR LF pair
    raw.pop_back();
    held_cr_ = true;
  }
  block_ = platform::from_text_mode(raw);
  at_ = 0;
  return !block_.empty() || held_cr_;
}

std::size_t CleanedSource::fill(unsigned char* piece, std::size_t filled, std::size_t capacity) {
  while (filled < capacity) {
    if (at_ == block_.size() && !read_block()) break;
    if (at_ == block_.size()) continue;  // only a held CR so far
    auto byte = static_cast<unsigned char>(block_[at_++]);
    if (first_byte_) {
      first_byte_ = false;
      if (locked_) {
        piece[filled++] = byte;
        continue;
      }
    }
    if (byte == 0) continue;
    piece[filled++] = locked_ ? scramble_byte(byte) : byte;
  }
  return filled;
}

}  // namespace textpress
