// The script line reader.
#include "builders/foliopress/line_reader.h"

namespace foliopress {
namespace {

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

}  // namespace

void LineReader::skip_line_ends() {
  while (position_ < script_.size() && is_line_end(script_[position_])) ++position_;
}

bool LineReader::next(std::string& line) {
  line.clear();
  if (ended_) return false;
  // Line ends after a Ctrl-Z or at the very start are skipped too, so no empty line counts.
  skip_line_ends();
  if (script_.size() - position_ <= 1 || script_[position_] == ctrl_z) {
    ended_ = true;
    return false;
  }
  std::size_t start = position_;
  while (position_ < script_.size()) {
    char c = script_[position_++];
    if (c == ctrl_z) break;
    line += c;
    if (line.size() > line_buffer_size - 1) {
      position_ = start;
      ended_ = true;
      line.clear();
      return false;
    }
    if (is_line_end(c)) {
      skip_line_ends();
      break;
    }
  }
  std::size_t nul = line.find('\0');
  if (nul != std::string::npos) line.erase(nul);
  return true;
}

std::string_view without_line_end(std::string_view line) {
  if (!line.empty() && is_line_end(line.back())) line.remove_suffix(1);
  return line;
}

}  // namespace foliopress
