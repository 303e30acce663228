// Words of a script line: blanks, the n-th word and limits on word lengths.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace foliopress {

inline constexpr std::size_t first_word_limit = 254;  // the first-word buffer holds 255 bytes
inline constexpr std::size_t list_word_limit = 49;    // words of STYLE and LINKS lines
inline constexpr std::size_t id_limit = 31;           // IDs and button texts

// Blank, tab, line ends and the other C white-space characters separate words.
inline bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The word that starts at or after `from` (after any blanks), and where it ends. An empty
// word when only blanks remain.
struct Word {
  std::string_view text;
  std::size_t end = 0;
};
Word next_word(std::string_view line, std::size_t from);

// The line's words after the first one, at most `count` of them, each cut to `limit`.
std::vector<std::string_view> words_after_keyword(std::string_view line, std::size_t count,
                                                  std::size_t limit);

// `text` cut to at most `limit` characters.
inline std::string_view cut(std::string_view text, std::size_t limit) {
  return text.substr(0, text.size() < limit ? text.size() : limit);
}

// Without its leading and trailing blanks.
std::string_view trim_blanks(std::string_view text);

}  // namespace foliopress
