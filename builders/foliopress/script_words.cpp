// Word splitting and case-blind comparison for script lines.
#include "builders/foliopress/script_words.h"

#include "platform/ascii.h"

namespace foliopress {
namespace {

char lower(char c) { return platform::to_lower_ascii(c); }

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && starts_ignoring_case(a, b);
}

bool starts_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

Word next_word(std::string_view line, std::size_t from) {
  std::size_t start = from;
  while (start < line.size() && is_blank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !is_blank(line[end])) ++end;
  return {line.substr(start < line.size() ? start : line.size(), end - start), end};
}

std::vector<std::string_view> words_after_keyword(std::string_view line, std::size_t count,
                                                  std::size_t limit) {
  std::vector<std::string_view> words;
  Word word = next_word(line, 0);
  while (words.size() < count) {
    word = next_word(line, word.end);
    if (word.text.empty()) break;
    words.push_back(cut(word.text, limit));
  }
  return words;
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace foliopress
