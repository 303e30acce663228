// ASCII letter case and hex digits, the same in every locale (std::tolower follows the
// user's locale, which the programs set for their date and time texts).
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Only 'A'-'Z' and 'a'-'z' change; every other value (bytes above 127, EOF) is returned
// as it is. The int forms take a byte as unsigned char or a stream read's result.
constexpr int to_lower_ascii(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
constexpr int to_upper_ascii(int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }
constexpr char to_lower_ascii(char c) {
  return static_cast<char>(to_lower_ascii(static_cast<int>(c)));
}
constexpr char to_upper_ascii(char c) {
  return static_cast<char>(to_upper_ascii(static_cast<int>(c)));
}

inline std::string lowered_ascii(std::string_view text) {
  std::string small(text);
  for (char& c : small) c = to_lower_ascii(c);
  return small;
}

constexpr bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_lower_ascii(a[i]) != to_lower_ascii(b[i])) return false;
  return true;
}
constexpr bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         equal_ignoring_ascii_case(text.substr(0, start.size()), start);
}
constexpr bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         equal_ignoring_ascii_case(text.substr(text.size() - ending.size()), ending);
}

// The value of a hex digit, either case, or -1.
constexpr int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// The upper-case digit of a value 0-15 (only the low four bits count).
constexpr char hex_digit(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

// "\xHH" for a byte: how text bound for a terminal shows a byte that would steer it.
inline void append_hex_escape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += hex_digit(byte >> 4);
  out += hex_digit(byte);
}

// The text with its control bytes (below 0x20 but tab, and DEL) written as "\xHH".
inline std::string escaped_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
      append_hex_escape(out, byte);
    else
      out += c;
  }
  return out;
}

}  // namespace platform
