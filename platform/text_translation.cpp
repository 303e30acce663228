// Translation between UTF-8 and the handheld's code page, through ICU.
//
// Design: the text is composed (NFC) and read a character at a time. Characters of the
// handheld set become their byte; the others gather into runs, and a run is cut where its
// script changes. A piece in a script of its own goes through the national romanisation of
// that script (chosen by the text's language, else the script's usual one) in one call,
// and its spelling is kept for the next time the same word comes: words repeat, and ICU's
// rule engine costs microseconds a letter. Han is spelled a character at a time from a
// table made through ICU at build time (its pinyin hardly depends on the neighbours; the
// table holds the few pairs ICU reads together), spaced as ICU spaces it. Whatever is
// still outside the set then becomes its nearest letter of the set or its ASCII spelling,
// kept per character too. The caches belong to the thread and live as long as it does;
// one that grows past a bound is emptied.
#include "platform/text_translation.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {
#include "pinyin_table.inc"  // made at build time by make_pinyin_table
}  // namespace
namespace {

// The characters of bytes 0x80 to 0x9F; 0 where the set has none.
constexpr std::array<char32_t, 32> upper_controls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x2666, 0x2663, 0x2665,  // 0x88
    0x2660, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178,  // 0x98
};
constexpr char32_t last_of_set = 0x2666;

// The handheld byte of `c`, or -1 when the set lacks it.
int handheld_byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  if (c > last_of_set) return -1;
  for (std::size_t i = 0; i < upper_controls.size(); ++i)
    if (upper_controls[i] == c && c != 0) return static_cast<int>(0x80 + i);
  return -1;
}

// Characters that carry no letter of their own (format marks, controls, lone combining
// marks) and are dropped rather than shown as "?".
bool invisible(UChar32 c) {
  int8_t type = u_charType(c);
  return type == U_FORMAT_CHAR || type == U_CONTROL_CHAR || type == U_NON_SPACING_MARK ||
         type == U_ENCLOSING_MARK;
}

// ---- romanisations --------------------------------------------------------------------

// The national romanisations (BGN/PCGN) ICU ships, by language. A script's first row is its
// usual one, taken when the text's language has no row of that script.
struct Romanisation {
  std::string_view language;
  UScriptCode script;
  const char* transliterator;  // ICU's ID
};
constexpr Romanisation romanisations[] = {
    {"ru", USCRIPT_CYRILLIC, "Russian-Latin/BGN"},
    {"uk", USCRIPT_CYRILLIC, "Ukrainian-Latin/BGN"},
    {"be", USCRIPT_CYRILLIC, "Belarusian-Latin/BGN"},
    {"bg", USCRIPT_CYRILLIC, "Bulgarian-Latin/BGN"},
    {"sr", USCRIPT_CYRILLIC, "Serbian-Latin/BGN"},
    {"mk", USCRIPT_CYRILLIC, "Macedonian-Latin/BGN"},
    {"kk", USCRIPT_CYRILLIC, "Kazakh-Latin/BGN"},
    {"ky", USCRIPT_CYRILLIC, "Kirghiz-Latin/BGN"},
    {"mn", USCRIPT_CYRILLIC, "Mongolian-Latin/BGN"},
    {"uz", USCRIPT_CYRILLIC, "uz_Cyrl-uz/BGN"},
    {"az", USCRIPT_CYRILLIC, "az_Cyrl-az/BGN"},
    {"tk", USCRIPT_CYRILLIC, "tk_Cyrl-tk/BGN"},
    {"el", USCRIPT_GREEK, "Greek-Latin/BGN"},
    {"hy", USCRIPT_ARMENIAN, "Armenian-Latin/BGN"},
    {"ka", USCRIPT_GEORGIAN, "Georgian-Latin/BGN"},
    {"ar", USCRIPT_ARABIC, "Arabic-Latin/BGN"},
    {"fa", USCRIPT_ARABIC, "Persian-Latin/BGN"},
    {"ps", USCRIPT_ARABIC, "Pashto-Latin/BGN"},
    {"he", USCRIPT_HEBREW, "Hebrew-Latin/BGN"},
    {"am", USCRIPT_ETHIOPIC, "Amharic-Latin/BGN"},
    {"dv", USCRIPT_THAANA, "Maldivian-Latin/BGN"},
    // ICU's BGN Korean drops vowels ("서울" is "sul"): Korea's own Revised Romanisation.
    {"ko", USCRIPT_HANGUL, "Hangul-Latin"},
    {"ja", USCRIPT_HIRAGANA, "ja_Hrkt-ja_Latn/BGN"},
    // The BGN katakana rules leave the small vowels of loanwords ("フィ"): ICU's own do not.
    {"ja", USCRIPT_KATAKANA, "Katakana-Latin; [~] Remove"},
};
constexpr int romanisation_count = static_cast<int>(std::size(romanisations));
constexpr int any_latin = romanisation_count;  // scripts without a row: ICU's Any-Latin
constexpr int transliterator_count = romanisation_count + 1;

// The script a piece is cut by: characters common to scripts (punctuation, digits, the
// kana length mark) and marks belong to their neighbours.
UScriptCode piece_script(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  UScriptCode script = uscript_getScript(c, &status);
  if (U_FAILURE(status) || script == USCRIPT_INHERITED) return USCRIPT_COMMON;
  return script;
}

// The language of a tag ("sr-Cyrl-RS" is "sr").
std::string_view language_of(std::string_view tag) {
  return tag.substr(0, tag.find_first_of("-_"));
}

bool same_language(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x | 0x20) == (y | 0x20);
         });
}

// The transliterator for a piece of `script` in a text of `language`.
int transliterator_for(UScriptCode script, std::string_view language) {
  int usual = any_latin;
  for (int row = romanisation_count - 1; row >= 0; --row) {
    if (romanisations[row].script != script) continue;
    if (same_language(romanisations[row].language, language_of(language))) return row;
    usual = row;
  }
  return usual;
}

// A romanisation is followed by Any-Latin for the letters it leaves (a Ukrainian "ї" on a
// Russian page) and composed, so that "í" finds its byte.
icu::UnicodeString transliterator_rules(int which) {
  icu::UnicodeString rules;
  if (which < romanisation_count) {
    icu::UnicodeString id(romanisations[which].transliterator, -1, US_INV);
    int32_t from = 0;
    for (int32_t semicolon; (semicolon = id.indexOf(u';', from)) >= 0; from = semicolon + 1)
      rules += u"::" + icu::UnicodeString(id, from, semicolon - from) + u" ;";
    rules += u"::" + icu::UnicodeString(id, from) + u" ;";
  }
  return rules + u"::Any-Latin ; ::NFC ;";
}

// Symbols spelled as one would type them, ahead of ICU's Latin-ASCII, which leaves the
// comparison signs and check marks alone.
constexpr const char16_t* ascii_rules =
    u"\u2265 > '>=' ; \u2264 > '<=' ; \u2260 > '!=' ; \u2248 > '~' ;"
    u"[\u2713\u2714] > v ; [\u2717\u2718] > x ;"
    u"[\u300C-\u300F] > '\"' ;"              // corner brackets are quotation marks
    u"\u018F > E ; \u0259 > e ; \u02CC > ;"  // schwa; a stress mark Any-Latin writes
    // box drawing, as text tables draw it in ASCII
    u"[\u2500\u2501\u2504\u2505\u2508\u2509\u254C\u254D\u2550] > '-' ;"
    u"[\u2502\u2503\u2506\u2507\u250A\u250B\u254E\u254F\u2551] > '|' ;"
    u"[\u250C-\u254B\u2552-\u256C] > '+' ;"
    u"::Latin-ASCII ;";

std::unique_ptr<icu::Transliterator> made_from(const icu::UnicodeString& rules) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where;
  std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createFromRules(
      "handheld-spelling", rules, UTRANS_FORWARD, where, status));
  if (U_FAILURE(status)) made.reset();
  return made;
}

constexpr std::size_t cache_bound = 1 << 17;  // entries in one cache
constexpr int32_t cached_piece_length = 64;   // UTF-16 units; longer pieces rarely repeat

// What one thread keeps between translations.
struct Spellers {
  std::array<std::unique_ptr<icu::Transliterator>, transliterator_count> transliterators;
  std::array<bool, transliterator_count> tried{};
  std::array<std::unordered_map<std::u16string, std::string>, transliterator_count> pieces;
  std::unordered_map<UChar32, std::string> characters;  // outside the set, after romanising
  std::unique_ptr<icu::Transliterator> ascii;
  bool ascii_tried = false;

  icu::Transliterator* transliterator(int which) {
    if (!tried[which]) {
      tried[which] = true;
      transliterators[which] = made_from(transliterator_rules(which));
    }
    return transliterators[which].get();
  }
};

Spellers& spellers() {
  thread_local Spellers kept;
  return kept;
}

template <typename Map>
void bound(Map& map) {
  if (map.size() >= cache_bound) map.clear();
}

// The letter of the set that keeps most of the marks of `c` ("ǘ" has "ü", "ệ" "ê"), its
// bare letter when none does ("ŏ" is "o"), or -1 when `c` is no marked letter of the set.
int marked_letter(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString parts;
  if (U_FAILURE(status) || !nfd->getDecomposition(c, parts)) return -1;
  UChar32 base = parts.char32At(0);
  std::vector<UChar32> marks;
  for (int32_t i = parts.moveIndex32(0, 1); i < parts.length(); i = parts.moveIndex32(i, 1))
    marks.push_back(parts.char32At(i));
  int best = handheld_byte(static_cast<char32_t>(base));
  if (best < 0 || marks.empty() || marks.size() > 4) return best;
  int kept = 0;
  for (unsigned chosen = 1; chosen < (1u << marks.size()); ++chosen) {
    icu::UnicodeString letter(base);
    for (std::size_t i = 0; i < marks.size(); ++i)
      if (chosen & (1u << i)) letter.append(marks[i]);
    icu::UnicodeString composed = nfc->normalize(letter, status);
    if (U_FAILURE(status) || composed.countChar32() != 1) continue;
    int byte = handheld_byte(static_cast<char32_t>(composed.char32At(0)));
    if (byte >= 0 && std::popcount(chosen) > kept) {
      best = byte;
      kept = std::popcount(chosen);
    }
  }
  return best;
}

// The handheld spelling of one character outside the set: its nearest letter of the set,
// else its ASCII spelling ("ł" is "l", "≥" ">="), with "?" for what has none, and nothing
// for a character without a letter of its own.
const std::string& character_spelling(UChar32 c) {
  Spellers& kept = spellers();
  auto found = kept.characters.find(c);
  if (found != kept.characters.end()) return found->second;
  bound(kept.characters);
  std::string spelled;
  if (int letter = u_isalpha(c) ? marked_letter(c) : -1; letter >= 0) {
    spelled = static_cast<char>(letter);
  } else if (!invisible(c)) {
    icu::UnicodeString text(c);
    if (!kept.ascii_tried) {
      kept.ascii_tried = true;
      kept.ascii = made_from(ascii_rules);
    }
    if (kept.ascii) kept.ascii->transliterate(text);
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
      UChar32 d = text.char32At(i);
      int byte = handheld_byte(static_cast<char32_t>(d));
      if (byte >= 0)
        spelled += static_cast<char>(byte);
      else if (!invisible(d))
        spelled += '?';
    }
  }
  return kept.characters.emplace(c, std::move(spelled)).first->second;
}

// Latin text from a romanisation in handheld bytes.
std::string in_the_set(const icu::UnicodeString& latin) {
  std::string out;
  for (int32_t i = 0; i < latin.length(); i = latin.moveIndex32(i, 1)) {
    UChar32 c = latin.char32At(i);
    int byte = handheld_byte(static_cast<char32_t>(c));
    if (byte >= 0)
      out += static_cast<char>(byte);
    else
      out += character_spelling(c);
  }
  return out;
}

// The spelling of `piece` through transliterator `which`, from the cache when it is there.
const std::string& piece_spelling(int which, const icu::UnicodeString& piece,
                                  std::string& uncached) {
  Spellers& kept = spellers();
  icu::Transliterator* transliterator = kept.transliterator(which);
  auto spell = [&] {
    icu::UnicodeString latin(piece);
    if (transliterator) transliterator->transliterate(latin);
    return in_the_set(latin);
  };
  if (piece.length() > cached_piece_length) return uncached = spell();
  std::u16string key(piece.getBuffer(), static_cast<std::size_t>(piece.length()));
  auto& cache = kept.pieces[which];
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  bound(cache);
  return cache.emplace(std::move(key), spell()).first->second;
}

// How a spelling's markup characters are written in HTML text, or null.
const char* markup_escape(char c) {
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

void append_spelled(std::string_view spelled, Spelling spelling, std::string& out) {
  if (spelling == Spelling::plain) {
    out += spelled;
    return;
  }
  for (char c : spelled) {
    if (const char* escape = markup_escape(c))
      out += escape;
    else
      out += c;
  }
}

// The full-width and ideographic stops and commas of East Asian text ("、", "。", "，").
bool is_wide_stop(UChar32 c) {
  static constexpr std::u16string_view stops =
      u"\uFF0E\uFF0C\uFF1A\uFF1B\uFF1F\uFF01\u3002\uFF61\u3001";
  return c > 0 && c < 0x10000 && stops.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
}

// Pinyin is spaced as ICU spaces it: a syllable stands apart from a letter on either side,
// and from a stop, comma or closing bracket before it.
bool spaced_before_han(UChar32 before) {
  if (before <= 0) return false;
  int8_t type = u_charType(before);
  return u_isalpha(before) || type == U_END_PUNCTUATION || type == U_FINAL_PUNCTUATION ||
         (before < 0x80 &&
          std::string_view(".,:;?!").find(static_cast<char>(before)) != std::string_view::npos) ||
         is_wide_stop(before);
}

bool is_han(UChar32 c) { return c > 0 && piece_script(c) == USCRIPT_HAN; }

// Handheld bytes of a syllable of the pinyin table.
std::string syllable_in_the_set(std::string_view syllable) {
  return in_the_set(icu::UnicodeString::fromUTF8(
      icu::StringPiece(syllable.data(), static_cast<int32_t>(syllable.size()))));
}

// The toneless pinyin of Han character `c` (read with `next` where ICU reads so) in handheld
// bytes, from the table made at build time; "?" for a character without a reading.
const std::string& tabled_syllable(UChar32 c, UChar32 next) {
  static const std::vector<std::string> syllables = [] {
    std::vector<std::string> made = {"?"};
    for (std::size_t i = 1; i < std::size(pinyin_syllables); ++i)
      made.push_back(syllable_in_the_set(pinyin_syllables[i]));
    return made;
  }();
  static const std::vector<std::string> pair_syllables = [] {
    std::vector<std::string> made;
    for (const PinyinPair& pair : pinyin_pairs) made.push_back(syllable_in_the_set(pair.syllable));
    return made;
  }();
  for (std::size_t i = 0; i < std::size(pinyin_pairs); ++i)
    if (pinyin_pairs[i].first == static_cast<char32_t>(c) &&
        pinyin_pairs[i].second == static_cast<char32_t>(next))
      return pair_syllables[i];
  auto character = static_cast<char32_t>(c);
  if (character >= pinyin_first && character <= pinyin_last)
    return syllables[pinyin_of[character - pinyin_first]];
  const char32_t* end = std::end(pinyin_supplementary);
  const char32_t* found = std::lower_bound(std::begin(pinyin_supplementary), end, character);
  if (found == end || *found != character) return syllables[0];
  return syllables[pinyin_of_supplementary[found - std::begin(pinyin_supplementary)]];
}

constexpr UChar32 iteration_mark = 0x3005;  // "々": the character before, once more

// A Han piece, a character at a time; `before` and `after` are the characters around it.
void append_han(const icu::UnicodeString& piece, UChar32 before, UChar32 after, Spelling spelling,
                std::string& out) {
  const std::string* previous = nullptr;
  for (int32_t i = 0; i < piece.length();) {
    UChar32 c = piece.char32At(i);
    int32_t next_at = piece.moveIndex32(i, 1);
    UChar32 next = next_at < piece.length() ? piece.char32At(next_at) : after;
    if (!is_han(c)) {
      append_spelled(character_spelling(c), spelling, out);
      previous = nullptr;
    } else {
      if (spaced_before_han(before)) out += ' ';
      if (c != iteration_mark || !previous) previous = &tabled_syllable(c, next);
      append_spelled(*previous, spelling, out);
      if (u_isalpha(next) && !is_han(next)) out += ' ';
    }
    before = c;
    i = next_at;
  }
}

// Spells a run of characters outside the set, piece by piece of one script.
class RunSpeller {
 public:
  RunSpeller(const TranslationContext& context, Spelling spelling)
      : language_(context.language), spelling_(spelling) {}

  // A wide stop is spelled apart, with a blank after it before a letter ("、が" is ", ga";
  // Han gives its own), and the text between stops piece by piece of one script.
  void append(const icu::UnicodeString& run, UChar32 before, UChar32 after, std::string& out) {
    int32_t start = 0;
    for (int32_t i = 0; i < run.length(); i = run.moveIndex32(i, 1)) {
      UChar32 c = run.char32At(i);
      if (!is_wide_stop(c)) continue;
      int32_t next_at = run.moveIndex32(i, 1);
      UChar32 next = next_at < run.length() ? run.char32At(next_at) : after;
      if (i > start) append_pieces(run, start, i, before, c, out);
      append_spelled(character_spelling(c), spelling_, out);
      if (u_isalpha(next) && !is_han(next)) out += ' ';
      before = c;
      start = next_at;
    }
    if (start < run.length()) append_pieces(run, start, run.length(), before, after, out);
  }

 private:
  void append_pieces(const icu::UnicodeString& run, int32_t start, int32_t end, UChar32 before,
                     UChar32 after, std::string& out) {
    UScriptCode script = USCRIPT_COMMON;
    for (int32_t i = start; i < end; i = run.moveIndex32(i, 1)) {
      UScriptCode own = piece_script(run.char32At(i));
      if (own == USCRIPT_COMMON || own == script) continue;
      if (script != USCRIPT_COMMON) {
        append_piece(run, start, i, script, before, run.char32At(i), out);
        before = run.char32At(run.moveIndex32(i, -1));
        start = i;
      }
      script = own;
    }
    append_piece(run, start, end, script, before, after, out);
  }

  void append_piece(const icu::UnicodeString& run, int32_t start, int32_t end, UScriptCode script,
                    UChar32 before, UChar32 after, std::string& out) {
    icu::UnicodeString piece(run, start, end - start);
    if (script == USCRIPT_HAN) return append_han(piece, before, after, spelling_, out);
    if (script == USCRIPT_COMMON || script == USCRIPT_LATIN) {
      for (int32_t i = 0; i < piece.length(); i = piece.moveIndex32(i, 1))
        append_spelled(character_spelling(piece.char32At(i)), spelling_, out);
      return;
    }
    append_spelled(piece_spelling(transliterator_for(script, language_), piece, uncached_),
                   spelling_, out);
  }

  std::string_view language_;
  Spelling spelling_;
  std::string uncached_;
};

}  // namespace

bool cancelled(const TranslationContext& context) {
  return context.cancel && context.cancel->load(std::memory_order_relaxed);
}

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

std::string to_handheld(std::string_view text, const TranslationContext& context) {
  if (!has_high_bytes(text) || !is_valid_utf8(text)) return std::string(text);
  return utf8_to_handheld(text, Spelling::plain, context);
}

constexpr int32_t max_run_length = 4096;          // UTF-16 units
constexpr int32_t cancel_check_interval = 65536;  // bytes without a run

std::string utf8_to_handheld(std::string_view utf8, Spelling spelling,
                             const TranslationContext& context) {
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
  RunSpeller speller(context, spelling);
  icu::UnicodeString run;  // characters outside the set, spelled together for context
  UChar32 before = 0;      // the character before the run
  int32_t next_check = cancel_check_interval;
  auto flush = [&](UChar32 after) {
    speller.append(run, before, after, out);
    before = run.char32At(run.moveIndex32(run.length(), -1));
    run.remove();
  };
  for (int32_t i = 0; i < length;) {
    if (i >= next_check) {
      if (cancelled(context)) return out;
      next_check = i + cancel_check_interval;
    }
    if (bytes[i] < 0x80 && run.isEmpty()) {
      before = bytes[i];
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
      if (run.length() >= max_run_length) flush(0);
      continue;
    }
    if (!run.isEmpty()) {
      if (cancelled(context)) return out;
      flush(c);
    }
    before = c;
    out += static_cast<char>(byte);
  }
  if (!run.isEmpty()) flush(0);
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

File translated_source(std::FILE* file, const TranslationContext& context) {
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
    std::string text = utf8_to_handheld(piece, Spelling::plain, context);
    if (cancelled(context)) return false;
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
