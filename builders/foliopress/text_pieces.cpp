// Quoted text pieces.
#include "builders/foliopress/text_pieces.h"

namespace foliopress {
namespace {

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// A flag flips at every quote; a quote that sets it and is followed by another quote
// merges with it, and the flag is cleared again.
void merge_doubled_quotes(std::string& piece) {
  bool open = false;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] != '"') continue;
    open = !open;
    if (open && i + 1 < piece.size() && piece[i + 1] == '"') {
      piece.erase(i + 1, 1);
      open = false;
    }
  }
}

// A quote met while the last non-blank character was a quote with blanks or tabs
// between: the earlier quote becomes a tab and the rest up to the new quote goes.
void join_columns(std::string& piece) {
  std::size_t remembered = std::string::npos;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] == '"' && remembered != std::string::npos && piece[remembered] == '"' &&
        i - remembered > 1) {
      piece[remembered] = '\t';
      piece.erase(remembered + 1, i - remembered);
      i = remembered;  // the tab now stands here and is a blank, so it stays remembered
      continue;
    }
    if (!is_blank_or_tab(piece[i])) remembered = i;
  }
}

}  // namespace

std::optional<std::string> quoted_piece(std::string_view line, std::size_t open) {
  std::size_t close = line.rfind('"');
  if (close == std::string_view::npos || close <= open) return std::nullopt;
  return resolve_quotes(std::string(line.substr(open + 1, close - open - 1)));
}

std::string resolve_quotes(std::string piece) {
  merge_doubled_quotes(piece);
  join_columns(piece);
  return piece;
}

}  // namespace foliopress
