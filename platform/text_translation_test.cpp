// UTF-8 into handheld bytes and back: each class of character, and the inputs that stay
// byte for byte.
#include "platform/text_translation.h"

#include <gtest/gtest.h>

namespace {

// Exercises the translation in both directions, mostly through tables whose label is printed when
// a row fails. Rows that map one string to another share this struct, while the script rows and
// the temporary-file rows bring their own. Bytes are written as hex escapes where the exact
// encoding matters and as readable UTF-8 where the spelling does. Cancellation, the round trip of
// single bytes and the reading of whole streams have tests of their own.
struct Case {
  const char* what;
  std::string in, out;
};

// The closing check calls utf8_to_handheld directly, because to_handheld would return that
// ill-formed input untouched. There E2 80 cut short by C3 counts as one bad sequence and gives a
// single "?", not two.
TEST(ToHandheld, EachClassOfCharacter) {
  // Some literals are split in two because a hex escape swallows every hex digit after it: "\x9C"
  // followed directly by "bersicht" would take the "b" and the "e" as well. The row with control
  // bytes passes explicit lengths (9 in, 8 out), since a plain literal would end at its zero byte.
  const std::vector<Case> cases = {
      {"ASCII", "plain <b>text</b>\r\n", "plain <b>text</b>\r\n"},
      {"Latin-1 letters",
       "Caf\xC3\xA9 H\xC3\xA4ufig \xC3\x9C"
       "bersicht",
       "Caf\xE9 H\xE4ufig \xDC"
       "bersicht"},
      {"1252 punctuation", "\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x94\xE2\x80\xA6",
       "\x92\x93\x94\x97\x85"},
      {"euro, trade mark, per mille, dagger", "\xE2\x82\xAC\xE2\x84\xA2\xE2\x80\xB0\xE2\x80\xA0",
       "\x80\x99\x89\x86"},
      {"S-caron, OE, Y-diaeresis", "\xC5\xA0\xC5\x92\xC5\xB8\xC5\xA1\xC5\x93",
       "\x8A\x8C\x9F\x9A\x9C"},
      {"card suits in the gaps", "\xE2\x99\xA6\xE2\x99\xA3\xE2\x99\xA5\xE2\x99\xA0",
       "\x8D\x8E\x8F\x90"},
      {"Z-caron is not in the set", "\xC5\xBD\x6C\x75\xC5\xA5 \xC5\xBE", "Zlut z"},
      {"decomposed accent composed first", "e\xCC\x81t\xC3\xA9", "\xE9t\xE9"},
      {"marks the set lacks: the nearest letter that has some", "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t",
       "Ti\xEAng Vi\xEAt"},
      {"letters without a letter of the set", "\xC5\x81\xC3\xB3\x64\xC5\xBA",
       "L\xF3"
       "dz"},
      {"comparison signs", "a \xE2\x89\xA5 b \xE2\x89\xA4 c \xE2\x89\xA0 d", "a >= b <= c != d"},
      {"check marks and arrows", "\xE2\x9C\x93 \xE2\x9C\x97 \xE2\x86\x92", "v x ->"},
      {"ligature and fraction", "\xEF\xAC\x81 \xC2\xBD", "fi \xBD"},
      {"no spelling at all", "smile \xF0\x9F\x99\x82!", "smile ?!"},
      {"format marks vanish",
       "a\xE2\x80\x8B"
       "b\xEF\xBB\xBF"
       "c",
       "abc"},
      {"soft hyphen and no-break space are in the set",
       "a\xC2\xAD"
       "b\xC2\xA0"
       "c",
       "a\xAD"
       "b\xA0"
       "c"},
      {"already handheld (not UTF-8)", "Caf\xE9 \x93q\x94 \x84", "Caf\xE9 \x93q\x94 \x84"},
      {"a cut sequence is not UTF-8", "ab\xC3", "ab\xC3"},
      {"overlong form is not UTF-8", "\xC0\xAF\xC3\xA9", "\xC0\xAF\xC3\xA9"},
      {"encoded surrogate is not UTF-8", "\xED\xA0\x80\xC3\xA9", "\xED\xA0\x80\xC3\xA9"},
      {"control bytes are kept", std::string("a\0b\x1B[1m\xC3\xA9", 9),
       std::string("a\0b\x1B[1m\xE9", 8)},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::to_handheld(c.in), c.out) << c.what;
  // Text taken as UTF-8 whatever it holds: each ill-formed sequence becomes "?".
  EXPECT_EQ(platform::utf8_to_handheld("a\xC3 \xE2\x80\xC3\xA9"), "a? ?\xE9");
}

// One line per script: its national romanisation as ICU ships it, by the text's language
// or else by script, with the marks the set holds (shown here as UTF-8).
TEST(ToHandheld, EachScriptInItsRomanisation) {
  // A row without a language holds "" and not a null pointer, because the field is turned into a
  // string_view, which must not be built from null.
  struct Line {
    const char* script;
    const char* language;
    const char* text;
    const char* spelled;
  };
  // The same letter may come out differently by language: "щ" is "shch" in the Russian row and
  // "sht" in the Bulgarian one. The texts are plain UTF-8, so this source has to be saved and
  // compiled as UTF-8.
  const std::vector<Line> lines = {
      {"Cyrillic, usually Russian", "", "Широкая электрификация южных губерний",
       "Shirokaya elektrifikatsiya yuzhnykh guberniy"},
      {"Cyrillic, marks the set holds", "ru", "Щёлково, объём", "Shchëlkovo, ob\"yëm"},
      {"Cyrillic in Ukrainian", "uk-UA", "Київ, їжак", "Kyyiv, yizhak"},
      {"Cyrillic in Belarusian", "be", "Беларусь", "Byelarus'"},
      {"Cyrillic in Bulgarian", "bg", "България, щастие", "Bulgariya, shtastie"},
      {"Cyrillic in Serbian", "sr-Cyrl", "Београд", "Beograd"},
      {"Cyrillic in Macedonian", "mk", "Скопје", "Skopje"},
      {"Greek", "", "Ελληνική Δημοκρατία", "Ellinikí Dhimokratía"},
      {"Greek, by the page's language", "el", "Αθήνα", "Athína"},
      {"Armenian", "", "Հայաստան", "Hayastan"},
      {"Georgian", "", "საქართველო", "sakartvelo"},
      {"Hebrew", "", "ירושלים", "yrwslym"},
      {"Hangul", "", "대한민국", "daehanmingug"},
      {"Hiragana", "", "ひらがな、がっこう", "hiragana, gakko"},
      {"Katakana", "ja", "コンピューター、フィールド", "konpyuta, firudo"},
      {"Han in pinyin without tones", "", "中华人民共和国，重庆。",
       "zhong hua ren min gong he guo, chong qing."},
      {"Han keeps ü", "zh-CN", "绿色的旅行", "lü se de lü xing"},
      {"Han between Latin words", "", "在 Linux上运行", "zai Linux shang yun xing"},
      {"Han iteration mark", "ja", "人々", "ren ren"},
      {"Devanagari", "", "हिन्दी", "hindi"},
      {"Thai", "", "ภาษาไทย", "phas'a thiy"},
      {"Latin letters the set lacks", "", "Łódź, Žluťoučký kůň", "Lódz, Zlutoucký kun"},
  };
  for (const Line& line : lines) {
    std::string spelled = platform::utf8_to_handheld(line.text, platform::Spelling::plain,
                                                     {.language = line.language});
    // Going back to UTF-8 lets the table show "ë" or "ü" instead of bytes; the byte values
    // themselves are pinned by the other tables.
    EXPECT_EQ(platform::handheld_to_utf8(spelled), line.spelled) << line.script;
  }
}

// A translation stops once its cancel flag is set: what it gives back is cut short.
TEST(ToHandheld, StopsWhenCancelled) {
  std::string text;
  // Each "Привет " is 13 bytes of UTF-8, so the text is 260,000 bytes, several times the 64 KiB
  // after which the flag is looked at again.
  for (int i = 0; i < 20000; ++i) text += "Привет ";
  std::atomic<bool> cancel = true;
  std::string spelled = platform::utf8_to_handheld(text, platform::Spelling::plain,
                                                   {.language = {}, .cancel = &cancel});
  // The flag is set before the call, so hardly more than one "Privet " (7 bytes) may come out,
  // against 140,000 for the whole text.
  EXPECT_LT(spelled.size(), 10u);
  cancel = false;
  // The same flag, now false, is still passed: its mere presence must not shorten the result.
  EXPECT_EQ(platform::utf8_to_handheld(text, platform::Spelling::plain,
                                       {.language = {}, .cancel = &cancel})
                .size(),
            20000u * 7);
}

TEST(ToHandheld, EveryByteOfTheSetComesBack) {
  // An int counter is needed here, as an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int byte = 1; byte < 256; ++byte) {
    // These three bytes have no character in the set; the table of the next test covers how they
    // are shown.
    if (byte == 0x81 || byte == 0x9D || byte == 0x9E) continue;
    std::string one(1, static_cast<char>(byte));
    std::string utf8 = platform::handheld_to_utf8(one);
    EXPECT_TRUE(platform::is_valid_utf8(utf8)) << byte;
    // to_handheld would not do here: it returns text without high bytes as it is, so the ASCII
    // half would never pass through the translation.
    EXPECT_EQ(platform::utf8_to_handheld(utf8), one) << byte;
  }
}

TEST(HandheldToUtf8, ShowsTheSet) {
  // An open byte keeps its value as a code point, which takes two bytes in UTF-8: 0x81 becomes
  // U+0081, written C2 81.
  const std::vector<Case> cases = {
      {"ASCII", "abc\r\n", "abc\r\n"},
      {"Latin-1 half", "Caf\xE9 \xDF\xFF", "Caf\xC3\xA9 \xC3\x9F\xC3\xBF"},
      {"1252 punctuation", "\x80\x85\x92\x9B", "\xE2\x82\xAC\xE2\x80\xA6\xE2\x80\x99\xE2\x80\xBA"},
      {"suits", "\x8D\x8E\x8F\x90", "\xE2\x99\xA6\xE2\x99\xA3\xE2\x99\xA5\xE2\x99\xA0"},
      {"open bytes as C1 code points", "\x81\x9D\x9E", "\xC2\x81\xC2\x9D\xC2\x9E"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::handheld_to_utf8(c.in), c.out) << c.what;
}

}  // namespace

namespace {

// A builder's source: read through its translation only when the whole file is UTF-8
// with a byte above 127, however the 64 KiB pieces fall.
TEST(TranslatedSource, WholeFilesOnly) {
  // One byte short of 64 KiB, so that a three-byte character placed after it has its first byte in
  // one piece and the other two in the next.
  const std::string piece(65535, 'a');
  // When `translated` is false, `out` stays empty and is not looked at; the file's own bytes are
  // expected instead.
  struct Source {
    const char* what;
    std::string bytes;
    bool translated;
    std::string out;
  };
  // The bad E9 lies at offset 2 + 2 * 65535 = 131072, after two full pieces of valid UTF-8, so a
  // good beginning must not be enough to accept a file. In the long-line row no line end comes for
  // over 131,000 bytes, which leaves no place to cut.
  const std::vector<Source> cases = {
      {"ASCII", "plain\n", false, ""},
      {"handheld text", "Caf\xE9\n", false, ""},
      {"UTF-8", "Caf\xC3\xA9\r\n", true, "Caf\xE9\r\n"},
      {"a sequence across pieces", piece + "\xE2\x80\x99" + "b", true, piece + "\x92" + "b"},
      {"a line longer than a piece", "x\n" + piece + piece + "\xC3\xA9\n", true,
       "x\n" + piece + piece + "\xE9\n"},
      {"a bad byte past the first piece", "\xC3\xA9" + piece + piece + "\xE9", false, ""},
      {"a cut sequence at the end", "\xC3\xA9" + piece + "\xE2\x80", false, ""},
  };
  for (const Source& c : cases) {
    platform::File file(std::tmpfile());
    ASSERT_TRUE(file);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), file.get());
    // Needed twice over: translated_source expects the stream at its start, and C requires
    // repositioning between writing a stream and reading it.
    std::rewind(file.get());
    platform::File translated = platform::translated_source(file.get());
    EXPECT_EQ(translated != nullptr, c.translated) << c.what;
    // Reading the original after a null result also proves that it was put back at its start;
    // otherwise the bytes compared below would be cut short.
    platform::File& read = translated ? translated : file;
    std::string bytes;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, read.get())) > 0) bytes.append(buffer, got);
    EXPECT_EQ(bytes, c.translated ? c.out : c.bytes) << c.what;
  }
}

}  // namespace
