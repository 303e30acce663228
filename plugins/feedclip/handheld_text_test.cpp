// Feed texts into handheld bytes: titles as the doc shows them, HTML as the filter reads it.
#include "plugins/feedclip/handheld_text.h"

#include <gtest/gtest.h>

namespace feedclip {
namespace {

// Feeds small titles and HTML fragments through the translation and compares the exact bytes. "<no
// title>" survives because "no" is not a known element, and "<b" because no ">" closes it.
TEST(HandheldText, TitlesAsTheirText) {
  struct Case {
    std::string html, text;
  } cases[] = {
      {"One <b>bold</b> <A HREF=\"x\">link</A>", "One bold link"},
      {"<no title> of a <b", "<no title> of a <b"},
      {"1 &lt; 2 &amp;&amp; 3 &gt; 2", "1 < 2 && 3 > 2"},
      {"Caf&eacute; &rsquo;s &#233;&#8212;", "Caf\xE9 \x92s \xE9\x97"},
      {"a&nbsp;&nbsp;b", "a b"},
      {"  spaced \n\t out  ", "spaced out"},
      {"a <!-- note --> b", "a b"},
      {"\xE2\x89\xA5 caf\xC3\xA9", ">= caf\xE9"},
      {"bell\x07 here", "bell here"},
      {"", ""},
  };
  // The source HTML is streamed so that a failure names its case.
  for (const Case& c : cases) EXPECT_EQ(handheld_title(c.html), c.text) << c.html;
}

TEST(HandheldText, HtmlKeepsMarkup) {
  EXPECT_EQ(handheld_html("<p>caf\xC3\xA9 &hellip;</p><PRE>a  b\r\nc</PRE>\nd\ne"),
            "<p>caf\xE9 \x85</p><PRE>a  b\r\nc</PRE>\nd\ne");
  // The plain text kind leaves "<x>" alone; the three-byte dash becomes the single byte 0x97.
  EXPECT_EQ(handheld_text("caf\xC3\xA9 \xE2\x80\x94 <x>"), "caf\xE9 \x97 <x>");
}

}  // namespace
}  // namespace feedclip
