// The quoted pieces of TEXT, DATABASE and TARGET lines: doubled quotes become one quote,
// and a quote, blanks and a quote between two columns become one tab.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace foliopress {

// The piece that opens at the double quote `open`: everything after it up to the last
// double quote of the line, resolved. Null when that last quote is `open` itself (a
// missing end quote).
std::optional<std::string> quoted_piece(std::string_view line, std::size_t open);

// Doubled quotes first, then column separators, both scanning from the left.
std::string resolve_quotes(std::string piece);

}  // namespace foliopress
