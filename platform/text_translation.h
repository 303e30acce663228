// Text between the Linux desktop or the web (UTF-8) and the handheld, whose Latin set is
// code page 1252 with the four card suits in its gaps (0x8D to 0x90) and without Z-caron.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/textfile.h"

namespace platform {

// True when `text` holds a byte above 127.
bool has_high_bytes(std::string_view text);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points
// above U+10FFFF).
bool is_valid_utf8(std::string_view text);

// Desktop text into handheld bytes. Text that is not valid UTF-8, or holds no byte above
// 127, is taken as handheld text already and returned byte for byte. Otherwise each
// character of the handheld set becomes its byte, the others their closest Latin spelling
// ("Привет" becomes "Privet", "≥" becomes ">="), and "?" stands where nothing fits.
std::string to_handheld(std::string_view text);

// How a Latin spelling is written: as plain text, or as HTML text, where a spelling's "<",
// ">" and "&" (of "<-" for a left arrow, say) are written as "&lt;", "&gt;" and "&amp;" so
// that they read as text and not as markup.
enum class Spelling { plain, markup };

// The same for text known to be UTF-8 (ill-formed sequences become "?").
std::string utf8_to_handheld(std::string_view utf8, Spelling spelling = Spelling::plain);

// Handheld bytes as UTF-8, for display. The three bytes the set leaves open (0x81, 0x9D,
// 0x9E) become the C1 code points of the same value, so nothing is lost.
std::string handheld_to_utf8(std::string_view bytes);

// A source file opened at its start, as a builder reads it: when it is valid UTF-8 with a
// byte above 127, a stream over its translation into handheld bytes; otherwise null, and
// `file` is back at its start (also when no temporary file could be written). The file
// is checked and translated in pieces cut at line ends, so it is never held whole.
File translated_source(std::FILE* file);

}  // namespace platform
