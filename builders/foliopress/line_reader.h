// The script line reader: lines of at most 9999 characters with their first line end,
// blank lines skipped, Ctrl-Z and a lone last byte taken as the end of the script.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace foliopress {

inline constexpr std::size_t line_buffer_size = 10000;  // a line with its line end: 9999
inline constexpr char ctrl_z = 26;

class LineReader {
 public:
  explicit LineReader(std::string_view script) : script_(script) {}

  // The next line, its first CR or LF kept at the end; false at the end of input, which
  // is final. A line that runs past 9999 characters ends the input where it starts. Bytes
  // from a NUL to the line's end are dropped, since every later step sees C text.
  bool next(std::string& line);

  // Bytes consumed so far (tests and the benchmark look at it).
  std::size_t position() const { return position_; }

 private:
  void skip_line_ends();

  std::string_view script_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

// The line without the CR or LF the reader kept.
std::string_view without_line_end(std::string_view line);

}  // namespace foliopress
