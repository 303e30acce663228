// Paths and writers for the exchange files of a plug-in run.
#include "protocol/exchange_files.h"

namespace protocol {

// Splits exchange-file text into lines and maps workspace names to paths; write and append both
// resolve the name through path and pass on the platform call's result.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line =
        text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // Moving past the line end makes "a\n" one line, with no empty line after it, while "a\n\n"
    // gives "a" and an empty line.
    start = next;
  }
  return lines;
}

std::string Workspace::path(std::string_view name) const {
  if (directory.empty()) return std::string(name);
  std::string joined = directory;
  // back() needs a non-empty string, which the early return above ensures.
  if (joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

bool Workspace::write(std::string_view name, std::string_view text) const {
  return platform::write_text_file(path(name), text);
}

bool Workspace::append(std::string_view name, std::string_view text) const {
  return platform::append_text_file(path(name), text);
}

}  // namespace protocol
