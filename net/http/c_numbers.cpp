// atol-like and scanf-like integer reading with saturation.
#include "net/http/c_numbers.h"

#include <limits>

namespace http {
namespace {

// Reads decimal integers out of text, clamping values too large for a long. scan_long() skips
// white space and leaves sign and digits to read_signed_digits(), and text_to_long() turns a
// failed scan into 0. A failed read leaves the caller's position and value as they were.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the optional sign and the digits at `position`; false when there is no digit.
bool read_signed_digits(std::string_view text, std::size_t& position, long& value) {
  std::size_t at = position;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size() || !is_digit(text[at])) return false;
  constexpr long limit = std::numeric_limits<long>::max();
  long magnitude = 0;
  for (; at < text.size() && is_digit(text[at]); ++at) {
    int digit = text[at] - '0';
    // The test comes before the multiplication, so nothing overflows. If the limit were 127, 12
    // followed by 7 would give 127 exactly, and 12 followed by 8 would be clamped to 127.
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  value = negative ? -magnitude : magnitude;
  position = at;
  return true;
}

}  // namespace

bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

long text_to_long(std::string_view text) {
  std::size_t position = 0;
  long value = 0;
  return scan_long(text, position, value) ? value : 0;
}

bool scan_long(std::string_view text, std::size_t& position, long& value) {
  std::size_t at = position;
  while (at < text.size() && is_c_space(text[at])) ++at;
  if (!read_signed_digits(text, at, value)) return false;
  position = at;
  return true;
}

}  // namespace http
