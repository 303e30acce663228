// The escaping of text put into HTML, for each place it goes, and where a tag ends.
#include "platform/html_text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(HtmlText, MarkupAlwaysAndQuotesAsThePlaceNeeds) {
  const std::string_view text = "a<b>&\"c\"'d' \xE2\x82\xAC&amp;";
  EXPECT_EQ(html_escaped(text, HtmlQuotes::kept), "a&lt;b&gt;&amp;\"c\"'d' \xE2\x82\xAC&amp;amp;");
  EXPECT_EQ(html_escaped(text, HtmlQuotes::double_quote),
            "a&lt;b&gt;&amp;&quot;c&quot;'d' \xE2\x82\xAC&amp;amp;");
  EXPECT_EQ(html_escaped(text, HtmlQuotes::both),
            "a&lt;b&gt;&amp;&quot;c&quot;&#39;d&#39; \xE2\x82\xAC&amp;amp;");
  std::string out = "kept ";
  append_html_escaped(out, std::string_view("\0<", 2), HtmlQuotes::kept);
  EXPECT_EQ(out, std::string("kept \0&lt;", 10));
}

TEST(HtmlText, ATagEndsAtTheFirstClosingBracketOutsideItsQuotes) {
  struct Case {
    std::string_view html;
    std::size_t at, end;
  } cases[] = {
      {"<p>text", 0, 3},
      {"x <a href=\"a>b\" title='c>d'>link", 2, 28},
      {"<img alt=\"it's\">", 0, 16},  // an apostrophe inside double quotes is text
      {"<a href=\"never closed>", 0, std::string_view::npos},
      {"<br", 0, std::string_view::npos},
  };
  for (const Case& c : cases) EXPECT_EQ(html_tag_end(c.html, c.at), c.end) << c.html;
}

}  // namespace
}  // namespace platform
