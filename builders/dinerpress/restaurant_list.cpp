// The restaurant list format: comments, entries, description lines, Custom Labels.
#include "builders/dinerpress/restaurant_list.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/textfile.h"

namespace dinerpress {
namespace {

// Names, type and attribute lines, labels and the separator count are read in pieces of
// 198 characters; description lines and the further lines of a label block in 1998.
constexpr std::size_t short_line = 198;
constexpr std::size_t long_line = 1998;
constexpr std::size_t type_label_length = 12;
constexpr std::size_t attribute_label_length = 8;

std::string without_trailing_controls(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) < 32) text.pop_back();
  return text;
}

bool starts_with_ignoring_case(const std::string& text, const std::string& prefix) {
  return platform::starts_with_ignoring_ascii_case(text, prefix);
}

// Lines of a list, numbered from 1 (comment lines included). A line holds at most
// `max_chars` characters before its line feed, so a line of exactly that many is read
// whole with its line feed; only a longer one is cut into pieces.
class LineSource {
 public:
  explicit LineSource(std::FILE* input) : reader_(input) {}
  bool next(std::string& line, std::size_t max_chars) {
    line.clear();
    while (line.size() < max_chars) {
      int c = take();
      if (c == EOF) break;
      line += static_cast<char>(c);
      if (c == '\n') break;
    }
    if (line.empty()) return false;
    if (line.back() != '\n') {
      int c = take();
      if (c == '\n')
        line += '\n';
      else
        pending_ = c;
    }
    ++line_number_;
    return true;
  }
  int line_number() const { return line_number_; }

 private:
  int take() {
    int c = pending_;
    pending_ = no_character;
    return c != no_character ? c : reader_.get();
  }
  static constexpr int no_character = EOF - 1;
  platform::TextReader reader_;
  int pending_ = no_character;
  int line_number_ = 0;
};

void append_u16(std::string& record, unsigned value) {
  record += static_cast<char>((value >> 8) & 0xFF);
  record += static_cast<char>(value & 0xFF);
}

void append_terminated(std::string& record, const std::string& text) {
  record += text;
  record += '\0';
}

// The block's first line ("Custom...") has been read; labels follow, then free lines up
// to a line beginning with ">".
std::string read_custom_labels(LineSource& lines, formats::Keywords& keywords) {
  std::string record(4, '\0');
  append_terminated(record, "Custom Labels");
  std::string line;
  auto read_labels = [&](std::vector<std::string>& list, std::size_t length) {
    for (std::string& keyword : list) {
      if (!lines.next(line, short_line)) return false;
      keyword = without_trailing_controls(line.substr(0, length));
      append_terminated(record, keyword);
    }
    return true;
  };
  if (!read_labels(keywords.types, type_label_length)) return record;
  if (!read_labels(keywords.attributes, attribute_label_length)) return record;
  while (lines.next(line, long_line) && line[0] != '>')
    append_terminated(record, without_trailing_controls(line));
  return record;
}

std::string read_entry(const std::string& name_line, LineSource& lines,
                       const formats::Keywords& keywords, std::FILE* console) {
  std::string name = without_trailing_controls(name_line);
  std::string type_line, attribute_line;
  lines.next(type_line, short_line);
  int type_line_number = lines.line_number();
  unsigned types = keyword_bits(type_line, keywords.types);
  if (types == 0) {
    // The message shows the name as read, without its line end only.
    std::string shown = name_line.substr(0, name_line.size() - (name_line.back() == '\n'));
    std::fprintf(console, "Error on line %d: Entry %s has no valid type keywords.\n",
                 type_line_number, shown.c_str());
  }
  lines.next(attribute_line, short_line);
  unsigned attributes = keyword_bits(attribute_line, keywords.attributes);

  std::string record;
  append_u16(record, types);
  append_u16(record, attributes);
  append_terminated(record, name);
  std::string description, line;
  while (lines.next(line, long_line) && line[0] != '>')
    description += without_trailing_controls(line) + '\n';
  if (!description.empty()) description.back() = '\0';
  return record + description;
}

}  // namespace

unsigned keyword_bits(const std::string& line, const std::vector<std::string>& keywords) {
  // Letter case is ASCII's, whatever the user's locale.
  auto lower = [](char c) { return platform::to_lower_ascii(c); };
  unsigned bits = 0;
  for (std::size_t bit = 0; bit < keywords.size(); ++bit) {
    std::string keyword = keywords[bit];
    if (keyword.empty()) continue;
    std::replace(keyword.begin(), keyword.end(), ' ', '_');
    auto found = std::search(line.begin(), line.end(), keyword.begin(), keyword.end(),
                             [&](char a, char b) { return lower(a) == lower(b); });
    if (found != line.end()) bits |= 1u << bit;
  }
  return bits;
}

int count_records(std::FILE* input) {
  LineSource lines(input);
  std::string line;
  int count = 1;
  while (lines.next(line, short_line))
    if (line.compare(0, 2, ">>") == 0) ++count;
  return count;
}

std::vector<std::string> read_records(std::FILE* input, int record_count, std::FILE* console,
                                      std::vector<int>* first_lines) {
  LineSource lines(input);
  formats::Keywords keywords = formats::default_keywords();
  std::vector<std::string> records;
  std::string line;
  bool have_line = lines.next(line, short_line);
  while (have_line && line[0] == '#') have_line = lines.next(line, short_line);

  for (int index = 0; index < record_count; ++index) {
    if (index > 0) have_line = lines.next(line, short_line);
    if (first_lines) first_lines->push_back(have_line ? lines.line_number() : 0);
    if (!have_line) {
      records.emplace_back();  // a separator with nothing after it
      continue;
    }
    if (index == 0 && starts_with_ignoring_case(line, "Custom"))
      records.push_back(read_custom_labels(lines, keywords));
    else
      records.push_back(read_entry(line, lines, keywords, console));
  }
  return records;
}

}  // namespace dinerpress
