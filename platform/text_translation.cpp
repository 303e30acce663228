// Translation between UTF-8 and the handheld's code page, through ICU: NFC first, then the
// handheld set by table, and ICU's Latin transliteration for every run of characters
// outside it.
#include "platform/text_translation.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace platform {
namespace {

// The characters of bytes 0x80 to 0x9F; 0 where the set has none.
constexpr std::array<char32_t, 32> upper_controls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x2666, 0x2663, 0x2665,  // 0x88
    0x2660, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178,  // 0x98
};

// The handheld byte of `c`, or -1 when the set lacks it.
int handheld_byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (std::size_t i = 0; i < upper_controls.size(); ++i)
    if (upper_controls[i] == c && c != 0) return static_cast<int>(0x80 + i);
  return -1;
}

// Any script into Latin, then Latin into what plain ASCII can spell. ICU's Latin-ASCII
// leaves the comparison signs and check marks alone; the few rules ahead of it spell them
// as one would type them.
constexpr const char16_t* spelling_rules =
    u"\u2265 > '>=' ; \u2264 > '<=' ; \u2260 > '!=' ; \u2248 > '~' ;"
    u"[\u2713\u2714] > v ; [\u2717\u2718] > x ;"
    u"::Any-Latin ; ::Latin-ASCII ;";

icu::Transliterator* latin_spelling() {
  thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createFromRules(
        "handheld-spelling", icu::UnicodeString(spelling_rules), UTRANS_FORWARD, where, status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return transliterator.get();
}

// Characters that carry no letter of their own (format marks, controls, lone combining
// marks) and are dropped rather than shown as "?".
bool invisible(UChar32 c) {
  int8_t type = u_charType(c);
  return type == U_FORMAT_CHAR || type == U_CONTROL_CHAR || type == U_NON_SPACING_MARK ||
         type == U_ENCLOSING_MARK;
}

// How a spelling's markup characters are written in HTML text, or null.
const char* markup_escape(UChar32 c) {
  switch (c) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    default:
      return nullptr;
  }
}

void append_spelling(const icu::UnicodeString& run, Spelling spelling, std::string& out) {
  icu::UnicodeString spelled(run);
  if (icu::Transliterator* transliterator = latin_spelling())
    transliterator->transliterate(spelled);
  for (int32_t i = 0; i < spelled.length(); i = spelled.moveIndex32(i, 1)) {
    UChar32 c = spelled.char32At(i);
    int byte = handheld_byte(static_cast<char32_t>(c));
    if (spelling == Spelling::markup && markup_escape(c))
      out += markup_escape(c);
    else if (byte >= 0)
      out += static_cast<char>(byte);
    else if (!invisible(c))
      out += '?';
  }
}

}  // namespace

bool has_high_bytes(std::string_view text) {
  for (unsigned char c : text)
    if (c > 127) return true;
  return false;
}

bool is_valid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t length = static_cast<int32_t>(text.size());
  if (text.size() != static_cast<std::size_t>(length)) return false;
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string to_handheld(std::string_view text) {
  if (!has_high_bytes(text) || !is_valid_utf8(text)) return std::string(text);
  return utf8_to_handheld(text);
}

constexpr int32_t max_run_length = 4096;  // UTF-16 units

std::string utf8_to_handheld(std::string_view utf8, Spelling spelling) {
  // Most text is composed (NFC) already; only the rest goes through ICU's composition.
  std::string composed;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::StringPiece whole(utf8.data(), static_cast<int32_t>(utf8.size()));
  if (U_SUCCESS(status) && !nfc->isNormalizedUTF8(whole, status) && U_SUCCESS(status)) {
    icu::StringByteSink<std::string> sink(&composed);
    nfc->normalizeUTF8(0, whole, sink, nullptr, status);
    if (U_SUCCESS(status)) utf8 = composed;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  int32_t length = static_cast<int32_t>(utf8.size());
  std::string out;
  out.reserve(utf8.size());
  icu::UnicodeString run;  // characters outside the set, spelled together for context
  for (int32_t i = 0; i < length;) {
    if (bytes[i] < 0x80 && run.isEmpty()) {
      out += static_cast<char>(bytes[i++]);
      continue;
    }
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    int byte = c < 0 ? '?' : handheld_byte(static_cast<char32_t>(c));
    if (byte < 0) {
      run.append(c);
      // A run is spelled in one piece for its context; a page-long run without one
      // character of the set is spelled in pieces, so no run grows without bound.
      if (run.length() >= max_run_length) {
        append_spelling(run, spelling, out);
        run.remove();
      }
      continue;
    }
    if (!run.isEmpty()) {
      append_spelling(run, spelling, out);
      run.remove();
    }
    out += static_cast<char>(byte);
  }
  if (!run.isEmpty()) append_spelling(run, spelling, out);
  return out;
}

namespace {

constexpr std::size_t piece_size = 65536;

// Where a piece of `bytes` read so far should end: after its last line feed, else before
// a UTF-8 sequence that the next read may complete.
std::size_t piece_end(std::string_view bytes) {
  std::size_t line_feed = bytes.find_last_of('\n');
  if (line_feed != std::string_view::npos) return line_feed + 1;
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    unsigned char c = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((c & 0xC0) == 0x80) continue;
    std::size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return needed > back ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

// Reads `file` to its end in pieces of about 64 KiB cut by piece_end, the last one as it
// is, and hands each to `take`, which returns false to stop. False when reading failed or
// `take` stopped.
template <typename Take>
bool read_pieces(std::FILE* file, Take take) {
  std::vector<char> buffer(piece_size);
  std::size_t carried = 0;
  for (;;) {
    if (buffer.size() - carried < piece_size) buffer.resize(carried + piece_size);
    std::size_t got = std::fread(buffer.data() + carried, 1, buffer.size() - carried, file);
    std::size_t filled = carried + got;
    if (got == 0) return std::ferror(file) == 0 && (filled == 0 || take({buffer.data(), filled}));
    std::size_t end = piece_end({buffer.data(), filled});
    if (!take(std::string_view(buffer.data(), end))) return false;
    carried = filled - end;
    std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(end),
              buffer.begin() + static_cast<std::ptrdiff_t>(filled), buffer.begin());
  }
}

}  // namespace

File translated_source(std::FILE* file) {
  bool high = false;
  bool utf8 = read_pieces(file, [&](std::string_view piece) {
    high = high || has_high_bytes(piece);
    return is_valid_utf8(piece);
  });
  std::rewind(file);
  if (!utf8 || !high) return nullptr;
  // An unnamed temporary file holds the translation, so the stream owns what it reads; it
  // is made a piece at a time, so a large source is never held whole.
  File translated(std::tmpfile());
  if (!translated) return nullptr;
  bool written = read_pieces(file, [&](std::string_view piece) {
    std::string text = utf8_to_handheld(piece);
    return std::fwrite(text.data(), 1, text.size(), translated.get()) == text.size();
  });
  std::rewind(file);
  if (!written || std::fflush(translated.get()) != 0) return nullptr;
  std::rewind(translated.get());
  return translated;
}

namespace {

// The UTF-8 of each handheld byte, made once.
struct Utf8Table {
  std::array<std::array<char, 3>, 256> bytes{};
  std::array<unsigned char, 256> length{};

  Utf8Table() {
    for (int byte = 0; byte < 256; ++byte) {
      UChar32 c = byte;
      if (byte >= 0x80 && byte <= 0x9F && upper_controls[byte - 0x80] != 0)
        c = static_cast<UChar32>(upper_controls[byte - 0x80]);
      int32_t at = 0;
      U8_APPEND_UNSAFE(bytes[byte].data(), at, c);  // at most 3 bytes: all below U+10000
      length[byte] = static_cast<unsigned char>(at);
    }
  }
};

}  // namespace

std::string handheld_to_utf8(std::string_view bytes) {
  static const Utf8Table table;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t ascii = at;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    out.append(bytes.data() + at, ascii - at);
    if (ascii == bytes.size()) break;
    unsigned char byte = static_cast<unsigned char>(bytes[ascii]);
    out.append(table.bytes[byte].data(), table.length[byte]);
    at = ascii + 1;
  }
  return out;
}

}  // namespace platform
