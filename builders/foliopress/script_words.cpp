// Word splitting for script lines.
#include "builders/foliopress/script_words.h"

namespace foliopress {

// Splits script lines at blanks without copying text: the returned views point into the caller's
// line, which must outlive them, and each word's `end` is where the next search resumes.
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
  // This call only steps over the keyword. With "STYLE a b" it ends at 5, and a count of 1 then
  // gives just "a".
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
