// Small pages made for these tests and the exact reader pages they must give.
#include "pages/reader/reader_view.h"

#include <gtest/gtest.h>

#include <string_view>

#include "pages/reader/page_data.h"
#include "pages/reader/page_tree.h"

namespace pages::reader {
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

// The reader page for framed_story, matched byte for byte, so spacing and line ends count. The
// site name after the bar is cut from the title, and the <h1> is not repeated in the body. The
// <base> is carried over because links keep their href as written: /tips/depth still needs it.
// Line breaks inside a paragraph become single spaces, while the <pre> keeps its own. &deg; comes
// out as the character itself, but &amp; stays escaped because a bare ampersand is markup. The
// picture is replaced by its alt text, run into the sentence beside it.
const char* const framed_story_reader = R"(<!DOCTYPE html>
<html>
<head>
<title>Beans in a Cold Spring</title>
<base href="https://garden.example/2026/">
</head>
<body>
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

// Here the story's name is the part of the title after the dash, the reverse of framed_story, and
// it agrees with the <h1>. The linked picture goes although it has alt text, because it stands
// alone in its paragraph; in framed_story the alt text stays because prose follows it. The page
// has no <base>, so none is written and rota.htm stays relative.
const char* const old_story_reader = R"(<!DOCTYPE html>
<html>
<head>
<title>Spring Planting Notes</title>
</head>
<body>
<p>The last frost has passed and the beds along the sea wall are ready. This week we sow peas, broad beans and the first row of lettuce. Bring gloves; the soil by the gate is still heavy after the rain.</p>
<p>The shed key now hangs in the café behind the counter. Please sign the book when you borrow the wheelbarrow. See the <a href="rota.htm">volunteer rota</a> for the weekend shifts.</p>
</body>
</html>
)";

// Runs three whole pages from input to finished output under the default budget. The later tests
// wrap small fragments instead, so this is where the <base> line, the choice of title and the
// JSON-LD source are checked together with the body.
TEST(ReaderView, ArticlesBecomePlainReaderPages) {
  struct Case {
    const char* name;
    const char* page;
    // The complete expected page, head included. The Case in the next test holds just the body and
    // has reader_of add the rest.
    const char* reader;
  } cases[] = {
      {"a story in a frame of menus, sidebar and comments", framed_story, framed_story_reader},
      {"a story held only by its JSON-LD", scripted_story, scripted_story_reader},
      {"a story loose in an old page's body", old_story, old_story_reader},
  };
  for (const Case& c : cases) {
    ReaderPage page = reader_page(c.page);
    // Checked apart from the html so that a failure tells whether the story was not found at all
    // or was found and written differently. EXPECT rather than ASSERT lets the remaining cases
    // run.
    EXPECT_TRUE(page.article) << c.name;
    EXPECT_EQ(page.html, c.reader) << c.name;
  }
}

// Joins the copies with nothing between them, so a text that needs a gap must bring its own
// trailing space. Zero or negative times gives an empty string.
std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The story every case below wraps: two paragraphs of prose, as the page and the reader
// page write them.
const char* const first_paragraph =
    "<p>Runner beans sown in a cold spring sulk for weeks, and gardeners who sow them early "
    "often lose the whole row to rot before the first leaves show, however well they dig.</p>\n";
// Like the first paragraph, this is one line with single spaces and a closing newline, which is
// how the reader writes a paragraph. The same text can therefore serve as input and as expected
// output. Being a separate constant, it can also follow unwanted text placed after the first
// paragraph, which shows that the story is picked up again after the gap.
const char* const second_paragraph =
    "<p>Wait until the soil is warm, at least ten degrees, and sow them five centimetres deep, "
    "two seeds to a station, thinning to the stronger one when the true leaves open.</p>\n";

// The title carries no site name and the head has no <base>, so the expected head is the same for
// each body. A change to the title here needs the same change in reader_of.
std::string page_of(const std::string& body) {
  return "<html><head><title>Beans in a Cold Spring</title></head><body>\n" + body +
         "</body></html>\n";
}

// The counterpart of page_of for the expected side. The closing </body> is added directly, so a
// body must end with its own newline or the comparison fails on the last line.
std::string reader_of(const std::string& body) {
  return "<!DOCTYPE html>\n<html>\n<head>\n<title>Beans in a Cold Spring</title>\n</head>\n"
         "<body>\n" +
         body + "</body>\n</html>\n";
}

// Each case is a kind of page whose story comes with text that is not the story.
TEST(ReaderView, WhatIsNotTheStoryIsLeftOut) {
  // One operand has to be a std::string, since two const char* cannot be added. The result then
  // lets the cases below join it to literals with +.
  const std::string story = std::string(first_paragraph) + second_paragraph;
  // Equal to story because the two paragraphs are already in the reader's form. The second name
  // marks the expected side: a case that keeps something more adds it before or after kept.
  const std::string kept = story;
  // A full sentence with commas, so it reads like prose. The cases that use it have to be settled
  // by where the text stands, such as a linked card or an inner article, and not by its being
  // short.
  const std::string teaser =
      "<p>Peas in pots on a sunny balcony, from sowing in March to picking in June, with a "
      "list of the varieties that stay short.</p>";
  // Many cases come in near pairs, and a rule changed for one must still hold for the other. "By
  // Ann Lee" goes but "By noon the first row was in." stays; "Posted: 12 May 2026, 10:04" goes but
  // "On 12 May the allotment committee voted." stays; the section under "About Garden Weekly" goes
  // but "About forty came to sow." stays; the social-share block goes but the quote in
  // social-embed stays.
  struct Case {
    const char* name;
    // Owned strings, because most bodies are joined at run time with +; a const char* into such a
    // temporary would dangle once the array was built.
    std::string body;
    // What belongs between the body tags, not the whole page. It need not contain kept: in the
    // last case bare text split by <br> becomes one paragraph that keeps its breaks. Where a piece
    // is cut from inside a sentence, the words on both sides are joined by one space, hence
    // "Reported by from the allotments".
    std::string reader;
  } cases[] = {
      {"class names read word by word, the negative word winning within a name",
       "<div class=\"main-content has-sidebar\"><article class=\"post\"><h1>Beans in a Cold "
       "Spring</h1>" +
           story +
           "<div class=\"article__caption\"><p>The row at the allotment, in May.</p></div>"
           "</article></div>",
       kept},
      {"a short post's comment thread, in the attempt without hints too",
       "<div class=\"content-sidebar\"><h1>Beans in a Cold Spring</h1>" + story +
           "</div><div class=\"comments\">" +
           repeated("<div class=\"comment\"><p>Great advice, my beans rotted last year and the "
                    "year before, so I will wait, thank you.</p></div>",
                    6) +
           "</div>",
       kept},
      {"teasers in blockquotes and link-wrapped cards beside the story",
       "<div id=\"wrap\"><div class=\"story\">" + story + "</div><div class=\"more\"><blockquote>" +
           teaser + "</blockquote><a href=\"/leeks\"><div><h3>Leeks from seed</h3>" + teaser +
           "</div></a></div></div>",
       kept},
      {"another story's article inside the article",
       "<article>" + story + "<article><h3><a href=\"/peas\">Peas in pots</a></h3>" + teaser +
           "</article></article>",
       kept},
      {"a grid of teaser cards inside the article",
       "<article>" + story + "<div class=\"cards\">" +
           repeated("<div><h3><a href=\"/peas\">Peas in pots</a></h3><p>Sown in March, picked "
                    "in June.</p></div>",
                    3) +
           "</div></article>",
       kept},
      {"the headline repeated over the story",
       "<article><h1>Beans in a Cold Spring</h1><h2>BEANS IN A COLD SPRING</h2>"
       "<p>Beans in a cold  spring</p>" +
           story + "</article>",
       kept},
      {"a standfirst named by its class",
       "<article><p class=\"article-summary\">Why a week's patience saves a month of "
       "resowing.</p>" +
           story + "</article>",
       kept},
      {"byline, date and kicker before the story, tags, pitches and credits after it",
       "<article><p><a href=\"/news\">Garden news</a></p><p>By Ann Lee</p>"
       "<p>Posted: 12 May 2026, 10:04</p>" +
           story +
           "<p>Photo: J. Smith for Garden Weekly</p>"
           "<p>Follow us on Twitter and sign up for our weekly letter.</p><p>SUBSCRIBE</p>"
           "<ul><li><a href=\"/t/beans\">Beans</a></li><li><a href=\"/t/spring\">Spring</a></li>"
           "</ul></article>",
       kept},
      {"a short first sentence with a date, and one starting \"By\", are the story's",
       "<article><p>On 12 May the allotment committee voted.</p><p>By noon the first row was "
       "in.</p>" +
           story + "</article>",
       "<p>On 12 May the allotment committee voted.</p>\n<p>By noon the first row was in.</p>\n" +
           kept},
      {"a short last sentence starting with \"About\" is the story's",
       "<article>" + story + "<p>About forty came to sow.</p></article>",
       kept + "<p>About forty came to sow.</p>\n"},
      {"the comment policy in the article's footer",
       "<article>" + story + "<footer><p>" +
           repeated("Comments are moderated and may take a day to appear; we reserve the right "
                    "to remove any that break the community guidelines. ",
                    3) +
           "</p></footer></article>",
       kept},
      {"a press release's section about the company",
       "<article>" + story +
           "<h2>About Garden Weekly</h2><p>Garden Weekly is the allotment holders' paper, "
           "published every Friday since 1952.</p><p>Press: press@garden.example</p></article>",
       kept},
      {"lead-in lines and their runs of single links, in the page's language",
       "<article>" + std::string(first_paragraph) +
           "<p>Lesen Sie auch</p><p><a href=\"/a\">Erbsen im Topf auf dem Balkon</a></p>"
           "<p><a href=\"/b\">Lauch aus Samen ziehen</a></p>"
           "<p>Related: <a href=\"/c\">Onions that keep all winter</a></p>" +
           second_paragraph + "</article>",
       kept},
      {"an embedded post kept, a share row left out",
       "<article>" + story +
           "<div class=\"social-embed\"><blockquote class=\"twitter-tweet\"><p>Sowed my beans "
           "on the tenth and every one came up.</p></blockquote></div>"
           "<div class=\"social-share\"><a href=\"/s/fb\">Share</a> <a href=\"/s/tw\">Tweet</a>"
           "</div></article>",
       kept + "<blockquote>\n<p>Sowed my beans on the tenth and every one came up.</p>\n"
              "</blockquote>\n"},
      {"an author's pop-up card inside a paragraph",
       "<article><p>Reported by <span class=\"card\"><a href=\"/ann\">Ann Lee</a> <a "
       "href=\"/ann/feed\">her stories</a> <a href=\"/ann/mail\">write to her</a></span> from "
       "the allotments, where the beans went in late this year.</p>" +
           story + "</article>",
       "<p>Reported by from the allotments, where the beans went in late this year.</p>\n" + kept},
      {"a picture alone in its figure, with its caption",
       "<article>" + std::string(first_paragraph) +
           "<figure><img src=\"a.jpg\" alt=\"The row in May\"><figcaption>The row in May, "
           "sown on the tenth.</figcaption></figure>" +
           second_paragraph + "</article>",
       kept},
      {"alt texts that are file names",
       "<article><p><img src=\"a.jpg\" alt=\"IMG_0412.jpg\"><img src=\"b.jpg\" alt=\"The row "
       "in May\"> The row, sown late.</p>" +
           story + "</article>",
       "<p>The row in May The row, sown late.</p>\n" + kept},
      {"bare text between line breaks in a block that also holds blocks",
       "<div><div class=\"frame\"><img src=\"a.jpg\" alt=\"\"></div>Runner beans sown in a cold "
       "spring sulk for weeks, and gardeners who sow them early often lose the whole row.<br>"
       "Wait until the soil is warm, at least ten degrees, and sow them five centimetres "
       "deep.<br>Two seeds to a station, thinning to the stronger one, then stakes, string "
       "and patience, and the first pods by the end of July.<hr></div>"
       "<ul><li><a href=\"/a\">Peas</a></li><li><a href=\"/b\">Leeks</a></li></ul>",
       "<p>Runner beans sown in a cold spring sulk for weeks, and gardeners who sow them early "
       "often lose the whole row.<br>Wait until the soil is warm, at least ten degrees, and sow "
       "them five centimetres deep.<br>Two seeds to a station, thinning to the stronger one, "
       "then stakes, string and patience, and the first pods by the end of July.</p>\n"},
  };
  for (const Case& c : cases) {
    // The string from page_of is a temporary that lives until this statement ends. That is long
    // enough for the string_view parameter, and page holds its own strings afterwards.
    ReaderPage page = reader_page(page_of(c.body));
    EXPECT_TRUE(page.article) << c.name;
    // Comparing the whole page catches three things at once: unwanted text let in, a story
    // paragraph lost, and a changed title.
    EXPECT_EQ(page.html, reader_of(c.reader)) << c.name;
  }
  // A story without any headline: no empty title for the page clipper to write.
  ReaderPage untitled = reader_page("<html><body>" + story + "</body></html>");
  // Written out in full because page_of and reader_of both add a title. With no <title> and no
  // heading in the input, the head must come out with nothing in it.
  EXPECT_EQ(untitled.html,
            "<!DOCTYPE html>\n<html>\n<head>\n</head>\n<body>\n" + kept + "</body>\n</html>\n");
}

// A block the page styles "white-space: pre" keeps its lines, as the <pre> it stands for.
TEST(ReaderView, APreformattedBlockStaysPreformatted) {
  // The three spaces and the line break are what is being tested. In an ordinary paragraph they
  // would collapse to single spaces, as the wrapped lines of framed_story do.
  const std::string lines = "sow:   10 May\npick:  late July";
  // Two spellings of the style: a lone declaration with a space after the colon, and pre-wrap as a
  // second declaration with no space and a closing semicolon. A comparison with one fixed string
  // would miss the second.
  for (const char* style : {"white-space: pre", "font-size: 90%; white-space:pre-wrap;"}) {
    ReaderPage page = reader_page(page_of(std::string(first_paragraph) + "<div style=\"" + style +
                                          "\">" + lines + "</div>\n" + second_paragraph));
    EXPECT_TRUE(page.article) << style;
    // The text must start right after <pre>, since an HTML parser drops a newline placed there,
    // and the block takes its place between the two paragraphs.
    EXPECT_EQ(page.html, reader_of(std::string(first_paragraph) + "<pre>" + lines + "</pre>\n" +
                                   second_paragraph))
        << style;
  }
}

// Separates two results that both have article false: a page that was read and holds no story, and
// a page refused because of its shape. The second half checks pages close to the refused ones that
// must still be read, so tightening a limit shows up as well as loosening it.
TEST(ReaderView, PagesWithoutAnArticleAreLeftAlone) {
  using namespace std::literals;
  // 39 characters 20 times, 780 in all. This text is accepted as an article in the checks after
  // the loop, so where a case with it is refused, the markup around it is the reason.
  const std::string story_text = repeated("A sentence of the story, with a comma. ", 20);
  // Several inputs turn on how HTML is parsed. The slash in <div/> does not close a div, so those
  // nest. In <div></span> and <span></div> the end tag matches nothing open and is ignored, so the
  // elements pile up. In <div '> the quote is not in a value, so the tag ends at the first >; a
  // scan that took it for an opening quote would skip the nested divs up to the next quote.
  struct Case {
    // A std::string because one page starts with a zero byte, kept by building it from a sv
    // literal. Through a const char* that page would end before its first character.
    std::string page;
    // True also for the empty page and the one of stray bytes: broken input alone does not make a
    // page unreadable.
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
      // hostile pages: nesting by names of any length, end tags the parser ignores,
      // quotes that open no value, and tags of many attributes
      {repeated("<custom-element-of-a-long-name>", 100000) + "<p>" + story_text, false},
      {repeated("<div></span>", 100000) + "<p>" + story_text, false},
      {repeated("<span></div>", 30000) + "<p>" + story_text, false},
      {"<div '>" + repeated("<div>", max_nesting + 1) + "'<p>" + story_text, false},
      {"<p " + repeated("a ", 50000) + ">" + story_text, false},
      {repeated("<b " + repeated("a ", 200) + ">" + story_text.substr(0, 40) + "</b>", 600), false},
  };
  for (const Case& c : cases) {
    ReaderPage result = reader_page(c.page);
    // The label is cut to 80 characters because some pages are very long: 100,000 copies of a
    // 31-character tag make 3.1 million. For the empty page, substr at position 0 is valid and
    // gives an empty string.
    EXPECT_FALSE(result.article) << c.page.substr(0, 80);
    EXPECT_EQ(result.readable, c.readable) << c.page.substr(0, 80);
    // A page without an article must carry no partial output, whichever of the two reasons
    // applies.
    EXPECT_EQ(result.html, "") << c.page.substr(0, 80);
  }
  // Just within the limit, and with flat tags (paragraphs, list items) left open, it reads.
  std::string deep = repeated("<div>", max_nesting - 10) + "<p>" + story_text + "</p>";
  // Ten levels below the limit leave room for the <p> and for the html and body elements that HTML
  // implies around the content. The cases above stand one level past the limit.
  EXPECT_TRUE(reader_page(deep).article);
  // A new <li> closes the one before it together with its open <p>, so 4,000 unclosed tags stay
  // shallow. A scan that merely counted start tags against end tags would refuse this page. It is
  // about 1.57 million characters long (787 times 2,000).
  std::string open_paragraphs = repeated("<li><p>" + story_text, 2000);
  EXPECT_TRUE(reader_page(open_paragraphs).article);
  // Closed elements and ignored end tags leave the depth as it was.
  std::string closed =
      repeated("<section><div>a</div></section></span>", 20000) + "<p>" + story_text;
  // Each of the 20,000 units opens two elements, closes both and adds a stray </span>. If the
  // closings were not counted, the depth would reach 40,000.
  EXPECT_TRUE(reader_page(closed).article);
  // One tag with 200 attributes is accepted, while above the same 200 in each of 600 tags, 120,000
  // in total, are refused, as are 50,000 in a single tag.
  std::string many_attributes = "<p " + repeated("a ", 200) + ">" + story_text + "</p>";
  EXPECT_TRUE(reader_page(many_attributes).article);
  // Past its time budget, or once the run is cancelled, a page is left whole.
  std::atomic<bool> cancel{true};
  // Each budget isolates one cause: no time with no flag, then the usual time with the flag
  // already set. Zero milliseconds has to mean no time left, not unlimited time. The budget stores
  // a bare pointer, so cancel must outlive the calls.
  for (const ReaderBudget& budget : {ReaderBudget{std::chrono::milliseconds(0), nullptr},
                                     ReaderBudget{std::chrono::milliseconds(3000), &cancel}}) {
    // The same page was read as an article under the default budget a few lines up, so the refusal
    // here can come only from the budget.
    ReaderPage result = reader_page(open_paragraphs, budget);
    EXPECT_FALSE(result.article);
    EXPECT_FALSE(result.readable);
  }
}

// Pins down json_string_member by itself; scripted_story covers similar escapes through a whole
// page. The key is found at any depth shown here: in {"a": 12, "c": {"a" : "inner"}} the outer a
// is passed over because its value is a number. The strings in ["a", "a"] are not keys, as no
// colon follows. An empty result stands for a missing member, an unclosed string and a bad escape
// alike.
TEST(PageData, JsonStringMembersAreDecoded) {
  struct Case {
    // Raw literals let the backslashes reach the function as JSON escapes. The "spaced" case is an
    // ordinary literal, so its \r, \n and \t are real white space around the colon.
    const char* json;
    const char* key;
    // Chooses between repeated keys: false expects the first value, true the 14-character "second,
    // longer" over the 5-character "first".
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
}  // namespace pages::reader
