// Progress text made safe for a terminal: it carries addresses, messages and names from
// scripts, which pages steer, so control characters (terminal escapes among them) are
// shown as "?".
#pragma once
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace host {

// Tab and line feed pass; every other control character becomes "?".
inline char printable(char character) {
  unsigned char byte = static_cast<unsigned char>(character);
  if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) return '?';
  return character;
}

inline std::string printable(std::string_view text) {
  std::string shown(text);
  for (char& character : shown) character = printable(character);
  return shown;
}

// A stream buffer that passes what is written to `target`, each byte through printable.
class PrintableBuffer : public std::streambuf {
 public:
  explicit PrintableBuffer(std::ostream& target) : target_(target) {}

 protected:
  int overflow(int character) override {
    if (character == traits_type::eof()) return traits_type::not_eof(character);
    target_.put(printable(static_cast<char>(character)));
    return character;
  }
  int sync() override {
    target_.flush();
    return 0;
  }

 private:
  std::ostream& target_;
};

}  // namespace host
