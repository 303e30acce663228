// Number reading as the C library does it: atoi/atol for "text to integer", and the
// "%d" conversion of a scanf pattern. Values saturate instead of overflowing.
#pragma once
#include <cstddef>
#include <string_view>

namespace http {

// Leading white space, an optional sign, then digits up to the first non-digit;
// no digits give 0 (as atol).
long text_to_long(std::string_view text);

// One scanf "%d"/"%ld" conversion at `position`: white space, an optional sign and at
// least one digit. On success stores the value, moves `position` past it and is true.
bool scan_long(std::string_view text, std::size_t& position, long& value);

// The C locale's isspace: blank, tab, LF, VT, FF, CR.
bool is_c_space(char c);

}  // namespace http
