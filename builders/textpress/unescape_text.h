// Decoding of doc names and passwords typed at a console: \xHH escapes, and letters of
// the console code page 437 turned into the same letters of code page 1252.
#pragma once
#include <string>

namespace textpress {

// In place, left to right: a backslash, x or X and two hexadecimal digits become that
// byte (not translated further); any other listed 437 letter becomes its 1252 letter,
// unless `console_letters` is false (text that came as UTF-8 holds no 437 letters).
void unescape_text(std::string& text, bool console_letters = true);

}  // namespace textpress
