// Small pages made for these tests and the exact reader pages they must give.
#include "pages/reader/reader_view.h"

#include <gtest/gtest.h>

#include <string_view>

#include "pages/reader/page_data.h"
#include "pages/reader/page_tree.h"

namespace reader {
namespace {

// A story in a site's frame: menu, sidebar, share row, related teasers, comments, footer.
const char* const framed_story = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Beans in a Cold Spring | Garden Weekly</title>
<base href="https://garden.example/2026/">
<style>p { color: green }</style><script>var tracking = "<p>not text</p>";</script></head>
<body>
<header class="site-header"><a href="/">Garden Weekly</a>
<nav><ul><li><a href="/news">News</a></li><li><a href="/tips">Tips</a></li>
<li><a href="/shop">Shop</a></li></ul></nav></header>
<div class="layout">
<main><article class="post">
<h1>Beans in a Cold Spring</h1>
<div class="share-row"><a href="/share/fb">Share</a> <a href="/share/tw">Tweet</a></div>
<div class="post-body">
<p>Runner beans sown in a cold spring sulk for weeks, and gardeners who sow them early
often lose the whole row to rot before the first leaves show.</p>
<p>Wait until the soil is warm, at least ten degrees, and sow <a href="/tips/depth">five
centimetres deep</a>, two seeds to a station, thinning to the stronger one.</p>
<h2>Frost &amp; cover</h2>
<ul><li>Fleece on nights below five degrees.</li><li>Cloches for the first two weeks.</li></ul>
<blockquote><p>"A week's patience saves a month of resowing," as one grower put it.</p></blockquote>
<table><tr><th>Month</th><th>Soil</th></tr><tr><td>April</td><td>8 &deg;C</td></tr>
<tr><td>May</td><td>12 &deg;C</td></tr></table>
<p><img src="row.jpg" alt="A row of young beans"> The row in late May, sown on the tenth,
with every station up and growing strongly, in spite of the cold nights.</p>
<pre>sow:   10 May
pick:  late July</pre>
</div>
<div class="related"><h3>Related</h3><ul><li><a href="/a">Peas in pots</a></li>
<li><a href="/b">Leeks from seed</a></li><li><a href="/c">Ten tips for onions</a></li></ul></div>
</article></main>
<aside class="sidebar"><h3>Newsletter</h3><p>Sign up for our weekly letter, full of tips,
offers and news from the garden, sent every Friday morning.</p></aside>
</div>
<section id="comments"><h3>3 comments</h3><div class="comment"><p>Great advice, my beans
rotted last year, and the year before, so I will wait this time.</p></div></section>
<footer><p>Copyright Garden Weekly. All rights reserved, everywhere, always.</p></footer>
</body></html>
)";

const char* const framed_story_reader = R"(<!DOCTYPE html>
<html>
<head>
<title>Beans in a Cold Spring</title>
<base href="https://garden.example/2026/">
</head>
<body>
<h1>Beans in a Cold Spring</h1>
<p>Runner beans sown in a cold spring sulk for weeks, and gardeners who sow them early often lose the whole row to rot before the first leaves show.</p>
<p>Wait until the soil is warm, at least ten degrees, and sow <a href="/tips/depth">five centimetres deep</a>, two seeds to a station, thinning to the stronger one.</p>
<h2>Frost &amp; cover</h2>
<ul>
<li>Fleece on nights below five degrees.</li>
<li>Cloches for the first two weeks.</li>
</ul>
<blockquote>
<p>"A week's patience saves a month of resowing," as one grower put it.</p>
</blockquote>
<table>
<tr><th>Month</th><th>Soil</th></tr>
<tr><td>April</td><td>8 °C</td></tr>
<tr><td>May</td><td>12 °C</td></tr>
</table>
<p>A row of young beans The row in late May, sown on the tenth, with every station up and growing strongly, in spite of the cold nights.</p>
<pre>sow:   10 May
pick:  late July</pre>
</body>
</html>
)";

// The article is drawn by a script; only the page's JSON-LD holds its text.
const char* const scripted_story = R"(<html><head><title>Site</title>
<script type="application/ld+json">{"@context":"https://schema.org","@type":"NewsArticle",
"headline":"Caf\u00e9 opens on the \"old\" pier",
"articleBody":"The caf\u00e9 on the old pier opened on Saturday after two years of repairs to the pier's timbers, which storms had split in the winter before last.\nIts owners, who ran a stall on the beach for ten years, say the first day brought more visitors than any summer weekend at the stall, and that they will open every day until October.\nThe pier itself reopens to walkers next month. \ud83c\udf0a"}
</script></head>
<body><div id="app"><p>Loading…</p></div></body></html>
)";

const char* const scripted_story_reader = R"(<!DOCTYPE html>
<html>
<head>
<title>Café opens on the "old" pier</title>
</head>
<body>
<h1>Café opens on the "old" pier</h1>
<p>The café on the old pier opened on Saturday after two years of repairs to the pier's timbers, which storms had split in the winter before last.</p>
<p>Its owners, who ran a stall on the beach for ten years, say the first day brought more visitors than any summer weekend at the stall, and that they will open every day until October.</p>
<p>The pier itself reopens to walkers next month. 🌊</p>
</body>
</html>
)";

// A page of 2005: the site's name first in the title, a row of links, the story loose in
// the body, a picture alone.
const char* const old_story =
    R"(<html><head><title>Harbour Gardens Weekly - Spring Planting Notes</title></head>
<body bgcolor="#ffffff">
<p><a href="index.html">Home</a> | <a href="archive/index.htm">Archive</a> |
<a href="mailto:editor@harbourgardens.example">Write to us</a></p>
<h1>Spring Planting Notes</h1>
<p>The last frost has passed and the beds along the sea wall are ready.
This week we sow peas, broad beans and the first row of lettuce. Bring
gloves; the soil by the gate is still heavy after the rain.</p>
<p>The shed key now hangs in the caf&eacute; behind the counter. Please
sign the book when you borrow the wheelbarrow. See the
<a href="rota.htm">volunteer rota</a> for the weekend shifts.</p>
<p><a href="photos/beds.jpg"><img src="photos/beds-small.jpg" alt="The new raised beds"></a></p>
</body></html>
)";

const char* const old_story_reader = R"(<!DOCTYPE html>
<html>
<head>
<title>Spring Planting Notes</title>
</head>
<body>
<h1>Spring Planting Notes</h1>
<p>The last frost has passed and the beds along the sea wall are ready. This week we sow peas, broad beans and the first row of lettuce. Bring gloves; the soil by the gate is still heavy after the rain.</p>
<p>The shed key now hangs in the café behind the counter. Please sign the book when you borrow the wheelbarrow. See the <a href="rota.htm">volunteer rota</a> for the weekend shifts.</p>
</body>
</html>
)";

TEST(ReaderView, ArticlesBecomePlainReaderPages) {
  struct Case {
    const char* name;
    const char* page;
    const char* reader;
  } cases[] = {
      {"a story in a frame of menus, sidebar and comments", framed_story, framed_story_reader},
      {"a story held only by its JSON-LD", scripted_story, scripted_story_reader},
      {"a story loose in an old page's body", old_story, old_story_reader},
  };
  for (const Case& c : cases) {
    ReaderPage page = reader_page(c.page);
    EXPECT_TRUE(page.article) << c.name;
    EXPECT_EQ(page.html, c.reader) << c.name;
  }
}

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(ReaderView, PagesWithoutAnArticleAreLeftAlone) {
  using namespace std::literals;
  const std::string story_text = repeated("A sentence of the story, with a comma. ", 20);
  struct Case {
    std::string page;
    bool readable;  // false: not even parsed
  } cases[] = {
      // an index: links with a line each
      {R"(<html><head><title>Garden Weekly</title></head><body><h1>Garden Weekly</h1>
<ul><li><a href="/a">Beans in a cold spring: why waiting a week pays</a></li>
<li><a href="/b">Peas in pots on a balcony, from sowing to picking</a></li>
<li><a href="/c">Leeks from seed, and how to blanch them well</a></li>
<li><a href="/d">Ten tips for onions that keep all winter long</a></li></ul>
<p>More stories <a href="/more">in the archive</a>.</p></body></html>)",
       true},
      {"", true},
      {"<p>Too short.</p>", true},
      {std::string("\x00\xff<<<>>>&&&</p></div><script>"sv), true},
      // a story under more nesting than the parser is given (it would take seconds)
      {repeated("<div>", max_nesting + 1) + "<p>" + story_text + "</p>", false},
      {repeated("<div/>", max_nesting + 1) + "<p>" + story_text + "</p>", false},
      // not so deep, but deep times long
      {repeated("<div>", 400) + "<p>" + story_text + "</p>" + repeated("<i>a</i>", 60000), false},
  };
  for (const Case& c : cases) {
    ReaderPage result = reader_page(c.page);
    EXPECT_FALSE(result.article) << c.page.substr(0, 80);
    EXPECT_EQ(result.readable, c.readable) << c.page.substr(0, 80);
    EXPECT_EQ(result.html, "") << c.page.substr(0, 80);
  }
  // Just within the limit, and with flat tags (paragraphs, list items) left open, it reads.
  std::string deep = repeated("<div>", max_nesting - 10) + "<p>" + story_text + "</p>";
  EXPECT_TRUE(reader_page(deep).article);
  std::string open_paragraphs = repeated("<li><p>" + story_text, 2000);
  EXPECT_TRUE(reader_page(open_paragraphs).article);
}

TEST(PageData, JsonStringMembersAreDecoded) {
  struct Case {
    const char* json;
    const char* key;
    bool longest;
    const char* value;
  } cases[] = {
      {R"({"a":"x\ty\n\"q\" \\ \/ \u00e9 \ud83c\udf0a"})", "a", false, "x\ty\n\"q\" \\ / é 🌊"},
      {R"({"b": "first", "b" : "second, longer"})", "b", false, "first"},
      {R"({"b": "first", "b" : "second, longer"})", "b", true, "second, longer"},
      {R"({"a": 12, "c": {"a" : "inner"}})", "a", false, "inner"},
      {R"(["a", "a"])", "a", false, ""},
      {R"({"a": "lone \ud800 surrogate"})", "a", false, "lone \xEF\xBF\xBD surrogate"},
      {R"({"a": "never closed)", "a", false, ""},
      {R"({"a": "bad \x escape"})", "a", false, ""},
      {"{\"a\"\r\n\t:\n\t \"spaced\"}", "a", false, "spaced"},
      {R"({"a": "\u00C9t\u00e9"})", "a", false, "Été"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(json_string_member(c.json, c.key, c.longest), c.value) << c.json;
}

}  // namespace
}  // namespace reader
