// The params.in reader: each plug-in configures it with the labels and captions of its
// form and where to put each value, then reads the file once. Only what is found is set;
// every other setting keeps the plug-in's built-in default.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/exchange_files.h"
#include "protocol/form.h"

namespace plugin {

// params.in is read in lines of at most this many characters; a longer line arrives in
// pieces of this size, each piece counting as a line.
inline constexpr std::size_t params_line_limit = 199;

class ParamsReader {
 public:
  // TEXT, NUMBER, FILE: when a line equals `label` exactly, the previous line is the
  // value, copied unchanged (it may be empty).
  ParamsReader& text(std::string label, std::string* value);
  // The same, the value read as a decimal integer (optional sign, digits; what follows is
  // ignored). A value line without a leading number leaves the setting unchanged.
  ParamsReader& number(std::string label, int* value);
  // DROPDOWN, RADIO: when a line equals `first_choice` exactly, the previous line is the
  // control header; the selected index is its third word.
  ParamsReader& choice(std::string first_choice, int* selected);
  // CHECKBOX found by the start of its header line (e.g. "CHECKBOX 14", compared over its
  // exact length): the words after the keyword and the count are the box states, in box
  // order. Fewer numbers than boxes leave the remaining boxes unchanged; extra ones are
  // ignored. A state is true when its number is not 0.
  ParamsReader& checkbox_by_header(std::string header_start, std::vector<bool*> boxes);
  // CHECKBOX found as the previous line when a line equals `first_caption` exactly.
  ParamsReader& checkbox_by_caption(std::string first_caption, std::vector<bool*> boxes);
  // TEXTAREA: when a line starts with "TEXTAREA", its second word is the count n and the
  // next n-1 lines are the text lines (read at once, in pieces as above, never matched
  // against labels). They replace `lines`; only the first `max_lines` are kept, the rest
  // are read and dropped. A count beyond the end of the file takes the lines there are.
  ParamsReader& text_area(std::vector<std::string>* lines, std::size_t max_lines = SIZE_MAX);

  // Reads params.in (or any file in its language) at `path`, text mode. If it cannot be
  // opened nothing is set and the result is false.
  bool read(const std::string& path) const;
  // Reads the workspace's params.in.
  bool read(const protocol::Workspace& workspace) const { return read(workspace.params_path()); }
  // The same over an open stream (read from its position, text mode).
  void read(std::FILE* stream) const;

 private:
  std::vector<
      std::function<void(const std::string& previous, bool has_previous, const std::string& line)>>
      line_rules_;
  std::vector<std::pair<std::vector<std::string>*, std::size_t>> text_areas_;
};

}  // namespace plugin
