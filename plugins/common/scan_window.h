// The scan window: a fixed-size look-ahead over a binary byte stream in which text
// markers are matched without regard to case, and the stream helpers built on it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/ascii.h"

namespace plugin {

// The page clipper looks 200 characters ahead; the site clippers use smaller windows
// (see filter_settings.h).
inline constexpr int page_window_size = 200;

// A slot beyond the end of the data; equals no character.
inline constexpr int end_mark = -1;

// The next `size` characters of a stream, from the window's start. Physically a block
// buffer with refill, so sliding costs nothing per character; the stream's logical
// position is always known exactly, so positioning at the window's start or just after
// a marker found there is exact, also near the end of the data. The stream must be
// seekable (a file opened in binary mode).
class ScanWindow {
 public:
  // Fills the window from the stream's current position.
  ScanWindow(std::FILE* stream, int size);

  int size() const { return size_; }
  // Slot `index` (0 to size-1): a byte 0 to 255, or end_mark.
  int at(int index) const {
    return index < size_ && begin_ + index < end_ ? buffer_[begin_ + index] : end_mark;
  }
  bool at_end() const { return begin_ >= end_; }
  // Number of slots that hold characters (size, or fewer near the end of the data).
  int filled() const {
    std::size_t held = end_ - begin_;
    return held < static_cast<std::size_t>(size_) ? static_cast<int>(held) : size_;
  }
  // Copies up to `count` slots from `offset` on into `bytes` and returns how many (fewer
  // near the end of the data); for comparing many texts at one position.
  int copy_slots(int offset, int count, char* bytes) const;

  // True when the window begins with `marker`, ASCII letters compared without regard to
  // case. An empty marker or one longer than the window never matches.
  bool begins_with(std::string_view marker) const { return matches_at(0, marker, false); }
  // True when the slots from `offset` on hold `marker` (case-blind unless `exact`);
  // the marker must lie within the window.
  bool matches_at(int offset, std::string_view marker, bool exact) const {
    if (marker.empty() || offset < 0) return false;
    std::size_t first = static_cast<std::size_t>(offset);
    if (first + marker.size() > static_cast<std::size_t>(size_) ||
        end_ - begin_ < first + marker.size()) {
      return false;
    }
    const unsigned char* slots = buffer_.data() + begin_ + first;
    for (std::size_t i = 0; i < marker.size(); ++i) {
      unsigned char a = slots[i];
      unsigned char b = static_cast<unsigned char>(marker[i]);
      if (a != b && (exact || platform::to_lower_ascii(a) != platform::to_lower_ascii(b)))
        return false;
    }
    return true;
  }
  // Index of the first slot holding `byte`, or -1 when the window holds none.
  int find(unsigned char byte) const;
  // Number of slots from the start, up to the end of the data or of the read block,
  // whose bytes are not marked in `stop` (256 entries); at least 0. Lets a caller pass
  // over a run of uninteresting characters with one slide.
  int leading_without(const bool* stop) const {
    std::size_t i = begin_;
    while (i < end_ && !stop[buffer_[i]]) ++i;
    return static_cast<int>(i - begin_);
  }
  // The characters of the window (up to the end mark), for scans that read it whole.
  std::string_view text() const;

  // Drops the first `count` slots and pulls in as many new characters (or end marks).
  void slide(int count) {
    if (count <= 0) return;
    std::size_t held = end_ - begin_;
    std::size_t step =
        static_cast<std::size_t>(count) < held ? static_cast<std::size_t>(count) : held;
    begin_ += step;
    start_offset_ += static_cast<std::int64_t>(step);
    if (held - step < static_cast<std::size_t>(size_) && !stream_ended_) refill();
  }
  // Replaces the first `pattern_length` characters by `replacement`: what followed the
  // pattern moves up behind it (a longer replacement pushes the last characters back to
  // be read again, a shorter one pulls new ones in).
  void replace_front(int pattern_length, std::string_view replacement);

  // Positions the stream `count` characters past the window's start (0 = at its start).
  void position_stream(int count = 0);

 private:
  void refill();

  std::FILE* stream_;
  int size_;
  std::vector<unsigned char> buffer_;
  std::size_t begin_ = 0;  // buffer index of slot 0
  std::size_t end_ = 0;    // one past the last buffered byte
  bool stream_ended_ = false;
  std::int64_t start_offset_ = 0;
};

// Finds the `count`-th occurrence (1 or less: the first) of `marker` from the stream's
// position. Found: 0, the stream just after the marker, or at its first character when
// `at_start` is set. Not found (or marker null, empty or longer than the window): -1,
// the stream where it was.
int find_occurrence(std::FILE* stream, const char* marker, int count, bool at_start,
                    int window_size = page_window_size);

// `table` is read as pairs (marker, value) ended by a null marker. The first marker is
// searched from the current position, every later one from the stream's beginning.
// Returns the value of the first pair found (stream just after its marker), or null
// (stream at its beginning).
const char* find_first_listed(std::FILE* stream, const char* const* table,
                              int window_size = page_window_size);

// Skips blanks, tabs, line feeds and carriage returns. 0 with the stream at the first
// other character; -1 at the end of the data.
int skip_blanks(std::FILE* stream, int window_size = page_window_size);

}  // namespace plugin
