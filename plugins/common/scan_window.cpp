// The scan window over a binary stream, and find_occurrence, find_first_listed and
// skip_blanks.
#include "plugins/common/scan_window.h"

#include <algorithm>
#include <cstring>

namespace plugin {
namespace {

// Bytes read from the stream per refill; the window slides within this block.
constexpr std::size_t block_size = 64 * 1024;

}  // namespace

// A size below 1 becomes 1: with no slots, refill would read nothing and the window would seem to
// be at the end at once.
ScanWindow::ScanWindow(std::FILE* stream, int size) : stream_(stream), size_(size > 0 ? size : 1) {
  long offset = std::ftell(stream_);
  start_offset_ = offset < 0 ? 0 : offset;
  // A refill keeps fewer than `size_` bytes, so this room takes them plus a whole block without
  // growing.
  buffer_.resize(block_size + static_cast<std::size_t>(size_));
  refill();
}

int ScanWindow::copy_slots(int offset, int count, char* bytes) const {
  int available = filled() - offset;
  // With 5 slots filled, offset 3 and count 4 give 2 bytes; offset 7 makes `available` -2, which
  // becomes 0.
  int copied = std::max(0, std::min(count, available));
  if (copied > 0)
    std::memcpy(bytes, buffer_.data() + begin_ + offset, static_cast<std::size_t>(copied));
  return copied;
}

// Keeps at least `size_` bytes buffered past begin_ until the stream ends.
void ScanWindow::refill() {
  if (stream_ended_ || end_ - begin_ >= static_cast<std::size_t>(size_)) return;
  std::size_t kept = end_ - begin_;
  // The kept bytes may overlap their new place, hence memmove.
  if (begin_ > 0) std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
  begin_ = 0;
  end_ = kept;
  if (buffer_.size() < kept + block_size) buffer_.resize(kept + block_size);
  while (!stream_ended_ && end_ < static_cast<std::size_t>(size_)) {
    // Asks for all the free room, not just the missing slots, so the stream's own position runs
    // ahead of the window. Callers get back to an exact place through position_stream.
    std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, stream_);
    end_ += got;
    // Only an empty read ends the data; after a short one the loop tries again.
    if (got == 0) stream_ended_ = true;
  }
}

int ScanWindow::find(unsigned char byte) const {
  const unsigned char* slots = buffer_.data() + begin_;
  const void* hit = std::memchr(slots, byte, static_cast<std::size_t>(filled()));
  return hit ? static_cast<int>(static_cast<const unsigned char*>(hit) - slots) : -1;
}

// The view points into the buffer, so a later slide or replace_front can make it stale.
std::string_view ScanWindow::text() const {
  return {reinterpret_cast<const char*>(buffer_.data() + begin_),
          static_cast<std::size_t>(filled())};
}

void ScanWindow::replace_front(int pattern_length, std::string_view replacement) {
  std::size_t pattern =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(pattern_length, 0)), end_ - begin_);
  std::size_t length = replacement.size();
  if (length > pattern) {
    // Replacing 2 characters by "WXYZ" at buffer index 0 gives growth 2: the bytes move up by 2,
    // begin_ goes to 2 and then back to 0, and the four new bytes cover the gap and the old
    // pattern.
    std::size_t growth = length - pattern;
    if (begin_ < growth) {
      // Not enough room before the window: shift the buffered bytes up.
      std::size_t kept = end_ - begin_;
      if (buffer_.size() < kept + growth) buffer_.resize(kept + growth + block_size);
      std::memmove(buffer_.data() + growth, buffer_.data() + begin_, kept);
      begin_ = growth;
      end_ = growth + kept;
    }
    begin_ -= growth;
  } else {
    // Replacing "abc" by "Q" moves begin_ on by 2, and "Q" then overwrites the "c".
    begin_ += pattern - length;
  }
  std::memcpy(buffer_.data() + begin_, replacement.data(), length);
  // The replacement stands in for the pattern; the data after it keeps its offsets.
  start_offset_ += static_cast<std::int64_t>(pattern) - static_cast<std::int64_t>(length);
  // A shorter replacement can leave fewer than `size_` bytes buffered.
  refill();
}

void ScanWindow::position_stream(int count) {
  std::int64_t offset = start_offset_ + std::min(count, filled());
  // A longer replacement near the start of the file can make the offset negative, for example 2
  // characters replaced by 4 at offset 0 give -2; the seek then goes to 0.
  std::fseek(stream_, static_cast<long>(std::max<std::int64_t>(offset, 0)), SEEK_SET);
}

int find_occurrence(std::FILE* stream, const char* marker, int count, bool at_start,
                    int window_size) {
  long noted = std::ftell(stream);
  if (marker && *marker) {
    std::string_view text(marker);
    ScanWindow window(stream, window_size);
    while (!window.at_end()) {
      // `count` drops only on a match, so 0 or less is satisfied by the first one. After a match
      // that does not suffice the window still moves by one, so overlapping occurrences count
      // separately.
      if (window.begins_with(text) && --count <= 0) {
        window.position_stream(at_start ? 0 : static_cast<int>(text.size()));
        return 0;
      }
      window.slide(1);
    }
  }
  // The window has read ahead, so the old position must be restored explicitly.
  std::fseek(stream, noted < 0 ? 0 : noted, SEEK_SET);
  return -1;
}

const char* find_first_listed(std::FILE* stream, const char* const* table, int window_size) {
  for (; table && table[0]; table += 2) {
    if (find_occurrence(stream, table[0], 1, false, window_size) == 0) return table[1];
    std::fseek(stream, 0, SEEK_SET);
  }
  // Needed for a null or empty table, where the loop never runs.
  std::fseek(stream, 0, SEEK_SET);
  return nullptr;
}

int skip_blanks(std::FILE* stream, int window_size) {
  ScanWindow window(stream, window_size);
  while (!window.at_end()) {
    // at_end was false, so this is a real byte; 0xFF arrives as 255 and cannot be confused with
    // end_mark.
    int c = window.at(0);
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      window.position_stream(0);
      return 0;
    }
    window.slide(1);
  }
  window.position_stream(0);
  return -1;
}

}  // namespace plugin
