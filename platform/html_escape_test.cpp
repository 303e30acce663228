// The escaping of text put into HTML, for each place it goes.
#include "platform/html_escape.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(HtmlEscape, MarkupAlwaysAndQuotesAsThePlaceNeeds) {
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

}  // namespace
}  // namespace platform
