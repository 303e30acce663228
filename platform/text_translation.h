// Text between the Linux desktop or the web (UTF-8) and the handheld, whose Latin set is
// code page 1252 with the four card suits in its gaps (0x8D to 0x90) and without Z-caron.
#pragma once
#include <atomic>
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

// What a translation knows beyond the text itself.
struct TranslationContext {
  // The text's language as a tag of the web ("ru", "uk-UA", "sr-Cyrl", "el"): it chooses the
  // national romanisation of its script (Ukrainian for Cyrillic, say). Empty, or a language
  // without one, leaves each script to its usual romanisation (Russian for Cyrillic).
  std::string_view language;
  // Looked at between runs of translated characters (and every 64 KiB): once it reads true
  // the translation stops and returns what it has so far, which the canceller discards.
  const std::atomic<bool>* cancel = nullptr;
};

// True when `context.cancel` is set and reads true.
bool cancelled(const TranslationContext& context);

// Desktop text into handheld bytes. Text that is not valid UTF-8, or holds no byte above
// 127, is taken as handheld text already and returned byte for byte. Otherwise each
// character of the handheld set becomes its byte, the others a Latin spelling: the
// national romanisation of their script ("Привет" becomes "Privet", "щука" "shchuka"),
// letters with marks the set lacks their nearest letter of the set ("ǘ" becomes "ü", "ł"
// "l"), symbols their ASCII spelling ("≥" becomes ">="), and "?" stands where nothing fits.
std::string to_handheld(std::string_view text, const TranslationContext& context = {});

// How a Latin spelling is written: as plain text, or as HTML text, where a spelling's "<",
// ">" and "&" (of "<-" for a left arrow, say) are written as "&lt;", "&gt;" and "&amp;" so
// that they read as text and not as markup.
enum class Spelling { plain, markup };

// The same for text known to be UTF-8 (ill-formed sequences become "?").
std::string utf8_to_handheld(std::string_view utf8, Spelling spelling = Spelling::plain,
                             const TranslationContext& context = {});

// Handheld bytes as UTF-8, for display. The three bytes the set leaves open (0x81, 0x9D,
// 0x9E) become the C1 code points of the same value, so nothing is lost.
std::string handheld_to_utf8(std::string_view bytes);

// A source file opened at its start, as a builder reads it: when it is valid UTF-8 with a
// byte above 127, a stream over its translation into handheld bytes; otherwise null, and
// `file` is back at its start (also when no temporary file could be written). The file
// is checked and translated in pieces cut at line ends, so it is never held whole. A
// cancelled translation gives null too: the caller that cancelled checks its flag.
File translated_source(std::FILE* file, const TranslationContext& context = {});

}  // namespace platform
