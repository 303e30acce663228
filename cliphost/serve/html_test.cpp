// Escaping for pages and JSON, and bytes shown as UTF-8.
#include "cliphost/serve/html.h"

#include <gtest/gtest.h>

namespace cliphost::serve {
namespace {

// An existing "&amp;" is escaped again, so text must pass through escape_html once only. The lone
// 0xBB stays, as this function does not deal with encodings.
TEST(Html, EscapesTheFiveMarkupCharactersOnly) {
  EXPECT_EQ(escape_html("<a href=\"x\" title='y'>&amp;</a> \xBB"),
            "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt; \xBB");
}

TEST(Html, ShowsSingleByteTextAsUtf8AndKeepsUtf8) {
  struct Case {
    std::string bytes, shown;
  };
  // The row with a NUL gives its length, since a std::string made from the bare literal would stop
  // at the NUL. Its expected text is split before "end" because the 'e' would otherwise be read as
  // part of the hex escape \xBD.
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // valid UTF-8 stays
      {"\xBB\xBBStory", "\xC2\xBB\xC2\xBBStory"},                // single bytes become UTF-8
      {"\x95 \x93q\x94 \x80 \x81",
       "\xE2\x80\xA2 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC \xEF\xBF\xBD"},
      {"caf\xC3\xA9 \xBB", "caf\xC3\x83\xC2\xA9 \xC2\xBB"},  // one stray byte: all single bytes
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                      // overlong is no UTF-8
      {"tab\tline\nbell\x07 cr\r del\x7F",
       "tab\tline\nbell\xEF\xBF\xBD cr\xEF\xBF\xBD del\xEF\xBF\xBD"},
      {std::string("nul\0end", 7),
       "nul\xEF\xBF\xBD"
       "end"},
      {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},  // cut sequence
  };
  // The input bytes are the failure message, which tells the unnamed rows apart.
  for (const Case& c : cases) EXPECT_EQ(display_text(c.bytes), c.shown) << c.bytes;
  EXPECT_EQ(shown("<\xBB>"), "&lt;\xC2\xBB&gt;");
}

// The input has "</script>" because that text would end a script element if it stood there
// literally.
TEST(Html, JsonStringsAreSafeAnywhere) {
  EXPECT_EQ(json_string("a \"b\" \\ </script>\n\t&\xBB"),
            "\"a \\\"b\\\" \\\\ \\u003c/script\\u003e\\n\\t\\u0026\xC2\xBB\"");
}

// Compares the complete frame, so any change to the markup in page() must be repeated here. The
// title is escaped in both of its places while the body passes through untouched.
TEST(Html, ThePageFrameEscapesItsTitle) {
  EXPECT_EQ(page("<T>", "<p>body</p>\n", true),
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<meta name=\"color-scheme\" content=\"light dark\">\n"
            "<noscript><meta http-equiv=\"refresh\" content=\"2\"></noscript>\n"
            "<title>&lt;T&gt; - cliphost</title>\n"
            "<link rel=\"icon\" href=\"/assets/icon.svg\" type=\"image/svg+xml\">\n"
            "<link rel=\"stylesheet\" href=\"/assets/style.css\">\n"
            "<script src=\"/assets/app.js\" defer></script>\n</head>\n<body>\n"
            "<a class=\"skip\" href=\"#main\">Skip to the page</a>\n"
            "<header class=\"top\">\n<div class=\"top-bar\">\n<a href=\"/\" class=\"home\">"
            "<img src=\"/assets/icon.svg\" alt=\"\" width=\"28\" height=\"28\">cliphost</a>\n"
            "<nav aria-label=\"Start page\">\n<a href=\"/#plugins\">Plug-ins</a>\n"
            "<a href=\"/#tasks\">Tasks</a>\n<a href=\"/#runs\">Runs</a>\n"
            "<a href=\"/#output\">Output</a>\n</nav>\n</div>\n</header>\n"
            "<main id=\"main\" tabindex=\"-1\">\n<h1>&lt;T&gt;</h1>\n"
            "<p>body</p>\n</main>\n</body>\n</html>\n");
}

}  // namespace
}  // namespace cliphost::serve
