// filter_html: exact output bytes for white space, breaks, lists in cells, bold text,
// references, dropped blocks, headings, end markers, download links and bad input.
#include "plugins/common/filter_html.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "pages/page_charset.h"
#include "plugins/catalogclip/filter_settings.h"
#include "plugins/common/site_decorations.h"
#include "plugins/common/test_streams.h"
#include "plugins/newsclip/filter_settings.h"
#include "plugins/pagegrab/filter_settings.h"
#include "plugins/routeclip/filter_settings.h"
#include "plugins/skyclip/filter_settings.h"
#include "plugins/tickerclip/filter_settings.h"
#include "tests/support/run_program.h"

namespace plugin {
namespace {

using testing::contents;
using testing::empty_stream;
using testing::rest_of;
using testing::Stream;
using testing::stream_of;

// Feeds pages to filter_html through streams and compares exact bytes. run_filter makes fresh
// streams, calls the filter and collects the return value, the output and the unread input; check
// compares these three with a Case row. Many tests are tables of such rows, and where a row needs
// markers, pairs or a wrap width, its loop sets them on a new call from body_doc. Two tests call
// filter_html themselves: one sends seeded random markup through the six builds with a link
// recorder, the other reads from a custom stream that counts bytes and seeks.
struct FilterRun {
  int result;
  std::string output;
  std::string rest;  // input left after the call
};

// Opens new streams for each run, so no position or leftover output passes from one case to the
// next. No recorder is handed over, so link recording stays off here whatever the settings allow.
FilterRun run_filter(const std::string& page, const FilterCall& call,
                     const FilterSettings& settings = pagegrab::filter_settings) {
  Stream input = stream_of(page);
  Stream output = empty_stream();
  FilterRun run;
  run.result = filter_html(input.get(), output.get(), call, settings);
  // Reads on from where the filter left the input, which is how a test sees that the filter
  // stopped just after a marker and did not keep bytes it had read ahead.
  run.rest = rest_of(input.get());
  run.output = contents(output.get());
  return run;
}

// The page clipper's body decorations for doc markup.
FilterCall body_doc() {
  // Returns the call by value, so a test may set markers, pairs or wrap fields on its copy without
  // changing what other tests get.
  return decorated_call(site_page_decorations(0), nullptr, nullptr, nullptr);
}

// Ends just after the quote that opens the TEXT value, so an expected string goes on with the
// heading's text and must close the value itself.
const std::string heading_start = "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"";
// Closes the open value and its tag, breaks the line and opens a second heading tag: the expected
// bytes where a long heading wraps. It is built from heading_start and so has to be defined after
// it.
const std::string heading_more = "\">\r\n" + heading_start;

struct Case {
  const char* name;
  std::string page;
  std::string output;
  // The defaults of result and rest describe a page read to its end: -1 and nothing left. Only
  // rows in which an end marker stops the filter need to give both.
  int result = -1;
  std::string rest = "";
};

// The three comparisons are EXPECTs, so a failing row still reports its other two values and the
// table's later rows still run; the trace adds the row's name to each failure.
void check(const Case& c, const FilterCall& call,
           const FilterSettings& settings = pagegrab::filter_settings) {
  SCOPED_TRACE(c.name);
  FilterRun run = run_filter(c.page, call, settings);
  EXPECT_EQ(run.output, c.output);
  EXPECT_EQ(run.result, c.result);
  EXPECT_EQ(run.rest, c.rest);
}

TEST(FilterHtml, TextBreaksListsAndCells) {
  // In the row with nested lists, the third cell plus two open lists give level 5, so 15 blanks
  // stand before "deep". The third list makes level 6, which is held at 5. After the table the
  // cell count is still 3, hence 9 blanks before "after", and the next tr tag sets it back to 0.
  // In the row with unmatched list ends, depth goes to -2 and back to -1, so the item gets no
  // blanks; a depth held at zero would give three.
  const Case cases[] = {
      {"white space collapses", "a  \t\r\n b", "a b"},
      {"white space after a break is dropped", "a<br>  \r\n b", "a\r\nb"},
      {"two paragraphs leave one empty line", "a<p><p>b", "a\r\n\r\nb"},
      {"output beginning with a paragraph", "<p>a", "\r\n\r\na"},
      {"break tag variants", "a<BR/>b<br clear=all>c", "a\r\nb\r\nc"},
      {"lists nested in the third cell, five levels at most",
       "<table><tr><td>x<td>y<td><ul><ul><li>deep<ul><li>deeper</ul></ul></ul></table>after<tr>z",
       "\r\n\r\n   x\r\n      y\r\n\r\n               \x95 deep\r\n\r\n"
       "               \x95 deeper\r\n\r\n         after\r\nz"},
      {"list depth may go below zero", "</ul></ul><ul><li>a", "\r\n\r\n\x95 a"},
      {"a LINK element is not a list item", "<link rel=x>a<li>b", "a\r\n\x95 b"},
      {"definition list", "<dl><dt>T<dd>D</dl>", "\r\n\r\n   \x9b T\r\n\r\n   \xbb D\r\n\r\n"},
      {"block quote indents", "<blockquote>q</blockquote>r", "   qr"},
      {"superscript", "x<sup>2</sup>", "x(2)"},
      {"rule", "a<hr>b", "a\r\n<HRULE>b"},
      {"table ends with an empty line", "<table><tr><td>a</td></tr></table>b",
       "\r\n\r\n   a\r\n\r\n   b"},
      {"unknown tags vanish", "<div class=\"x\">a</div><span>b</span>", "ab"},
  };
  for (const Case& c : cases) check(c, body_doc());
}

TEST(FilterHtml, BoldAndReferences) {
  // Bold text is shown as capitals, and this reaches letters that come from references: a small e
  // acute (0xE9) is written as 0xC9 inside bold and stays 0xE9 outside. The ampersand of a
  // reference has no capital and is unchanged. A bold tag with attributes is not taken as bold,
  // and a closing body tag ends bold even though the b tag is still open.
  const Case cases[] = {
      {"bold capitals with a capital reference", "<B>caf&eacute; &amp; b</B>x", "CAF\xc9 & Bx"},
      {"exact capital half outside bold", "&Eacute;&eacute;&EACUTE;", "\xc9\xe9\xe9"},
      {"closing body tag ends bold; extra closes do nothing", "<b>x</body>y</b>z", "Xyz"},
      {"bold tag needs its bracket", "<b class=x>y", "y"},
      {"numeric references of 2, 3, 4 and 5 digits", "&#65;&#233;&#000;x&#8211;y&#20013;z",
       "A\xe9x\x96yzhongz"},
      {"three digits above 255 are spelled", "&#960;", "p"},
      {"short reference that is no number dropped", "a&#x41;b&#xyz9;c", "aAbc"},
      {"a control character gives nothing", "&#6;", ""},
      {"two nbsp give one blank", "a&nbsp;&nbsp;b", "a b"},
      {"nbsp at line start gives nothing", "<br>&nbsp;b", "\r\nb"},
      {"unknown name stays text", "&foo; &", "&foo; &"},
      {"table names", "&copy;&bull;&#8226;&div;&lt;&gt;&quot;", "\xa9\x95*\xf7<>\""},
      {"unterminated reference at the end", "x&ama", "x&ama"},
  };
  for (const Case& c : cases) check(c, body_doc());
}

// Every spelling of a character reference reaches the doc as its character, whether the
// plug-in reads the page as fetched (--keep-bytes) or as the host translated it.
TEST(FilterHtml, EverySpellingOfAReference) {
  // One input and one expected output per spelling; the same output must come from both runs in
  // the loop below.
  struct Spelling {
    const char* name;
    std::string page, output;
  };
  const Spelling spellings[] = {
      {"decimal", "a &#60; b", "a < b"},
      {"decimal with leading zeros", "&#0060;&#00233;", "<\xe9"},
      {"hexadecimal with x", "#include &#x3C;node.h&#x3E;", "#include <node.h>"},
      {"hexadecimal with X, small and capital digits", "&#X3c;&#x3E;&#X26;&#x22;", "<>&\""},
      {"names of the table", "&lt;&AMP;&eacute;", "<&\xe9"},
      {"names the table lacks, below 128", "&apos;&lpar;&num;&colon;", "'(#:"},
      {"names the table lacks, in the set", "&euro;&hellip;&mdash;&Scaron;", "\x80\x85\x97\x8a"},
      {"names outside the set are spelled", "&rarr;&ne;", "->!="},
      {"decimal above 255 in the set", "&#8364;&#8220;x&#8221;", "\x80\x93x\x94"},
      {"hexadecimal above 255", "&#x2014;&#x2192;", "\x97->"},
      {"numbers 128 to 159 as code page 1252", "&#150;&#x96;&#0150;", "\x96\x96\x96"},
      {"another script by number", "&#1055;&#x440;&#1080;", "Pri"},
      {"not a character stays text", "&#xD800; &#x110000;", "&#xD800; &#x110000;"},
      {"no semicolon stays text", "&#x3C b", "&#x3C b"},
  };
  for (const Spelling& spelling : spellings) {
    SCOPED_TRACE(spelling.name);
    EXPECT_EQ(run_filter(spelling.page, body_doc()).output, spelling.output);
    // The second run filters what the translation made of the page. The two steps must not decode
    // twice or too early: if the hexadecimal references around node.h became plain angle brackets
    // here, the filter would take the name for an unknown tag and drop it. On a failure the
    // translated text is printed, which shows which step went wrong.
    std::string translated = pages::page_for_handheld(spelling.page, pages::PageKind::html);
    EXPECT_EQ(run_filter(translated, body_doc()).output, spelling.output) << translated;
  }
}

// Inside <pre>, line feeds are line breaks and blanks stay, under the indentation of a
// list; bold and references as anywhere; outside it white space still collapses.
TEST(FilterHtml, PreformattedLinesKeepTheirBreaksAndBlanks) {
  // The page is read from the source tree through the KIT_SOURCE_DIR macro, so the test does not
  // depend on the directory it is started in.
  std::string page =
      support::read_file(KIT_SOURCE_DIR "/plugins/common/testdata/preformatted.html");
  EXPECT_EQ(run_filter(page, body_doc()).output,
            "\r\n\r\nStart with two blanks. \r\n\r\n"
            "#include <node.h>\r\n"
            "\r\n"
            "int main(int argc, char** argv) {\r\n"
            "    if (argc < 2)\r\n"
            "        return 1;\r\n"
            "  return RUN(argv[1]);\r\n"
            "}\r\n"
            "\r\n"
            "After the code. \r\n\r\n"
            "   \x95 In a list:\r\n\r\n"
            "     first\r\n"
            "       second\r\n\r\n"
            "one link here\r\n"
            "last line\r\n\r\n");
  // The wrap width holds at a blank inside <pre> too.
  FilterCall call;
  // With width 10, the blank after "one two" stays because the line has 7 characters; the blank
  // after "three" comes at 13 and is replaced by the wrap text. The page's own line feed then
  // starts a new line, whose two leading blanks are kept.
  call.wrap_width = 10;
  call.wrap_text = "\r\n";
  EXPECT_EQ(run_filter("<pre>one two three four\n  x</pre>", call).output,
            "\r\n\r\none two three\r\nfour\r\n  x\r\n\r\n");
}

TEST(FilterHtml, DroppedBlocksAndPassThrough) {
  // The row with NUL and 0xFF gives its strings a length of 4, since building them from a plain
  // literal would end at the NUL. The byte 0xFF is worth a row because it equals EOF once it is
  // held in a signed char. In the pass-through rows the comment's content is copied as it stands,
  // line break and quotes included, and what was copied before the page ends stays written.
  const Case cases[] = {
      {"comment, script and style produce nothing",
       "a<!-- x <b> -->b<script>var x = '<p>';</SCRIPT>c<style>p {}</style>d", "abcd"},
      {"short comment", "a<!-->b", "ab"},
      {"pass-through comment", "x<!--PL<HRULE>\r\n\"q\"-->y", "x<HRULE>\r\n\"q\"y"},
      {"pass-through needs capitals", "x<!--pl <b> -->y", "xy"},
      {"page ends inside a tag", "abc<b unterminated", "abc"},
      {"page ends inside a comment", "abc<!-- never closed <p>", "abc"},
      {"page ends inside a script", "abc<script>x", "abc"},
      {"page ends inside a pass-through", "abc<!--PLxy", "abcxy"},
      {"NUL and 0xFF are ordinary", std::string("a\xff\0b", 4), std::string("a\xff\0b", 4)},
  };
  for (const Case& c : cases) check(c, body_doc());
}

TEST(FilterHtml, Headings) {
  // 59 letters put the two blanks of the row on either side of the limit: the first comes when the
  // heading has 59 characters and is kept, the second after the "a", at 61, and is replaced by the
  // continuation.
  const std::string long_text = std::string(59, 'h');
  // An end tag closes the open heading whatever its level: in the row with h1 and h2, the inner
  // start is ignored and the h2 end closes the heading that h1 began, so "c" is running text.
  const Case cases[] = {
      {"heading inside running text", "text<h2>Title</h2>more",
       "text\r\n\r\n" + heading_start + "Title\">\r\nmore"},
      {"long heading continues at the first blank after the 60th character",
       "<h1>" + long_text + " a b</h1>",
       "\r\n\r\n" + heading_start + long_text + " a" + heading_more + "b\">\r\n"},
      {"a second heading start while one is open is ignored", "<h1>a<h2>b</h2>c",
       "\r\n\r\n" + heading_start + "ab\">\r\nc"},
      {"heading end without a heading", "a</h1>b", "ab"},
      {"story subheadline", "<SPAN CLASS=\"storysubheadline\">S</span>",
       "\r\n\r\n" + heading_start + "S\">\r\n"},
  };
  for (const Case& c : cases) check(c, body_doc());
}

// The page's own text never becomes doc markup: a "<" from a reference before a markup
// tag's name gets a blank after it, and a double quote inside a heading's TEXT value is
// written as an apostrophe, so that it cannot end the value.
TEST(FilterHtml, TextNeverReadsAsMarkup) {
  // The blank goes in only where one of the markup names follows, in either case of letters; a "b"
  // or a blank after the sign leaves it alone. Since letters of the name may be references too, as
  // the H in the third row, the decision has to be made on decoded characters and not on the
  // page's bytes.
  const Case cases[] = {
      {"a markup tag spelled with references", "&lt;HEADER TEXT=&quot;x&quot;&gt;",
       "< HEADER TEXT=\"x\">"},
      {"in small letters, and the other tags", "&lt;link &#60;HRULE&gt; &lt;Bookmark &lt;label",
       "< link < HRULE> < Bookmark < label"},
      {"a name spelled with numeric references", "&lt;&#72;EADER &lt;&#x6c;ink", "< HEADER < link"},
      {"other tags and signs stay as they are", "&lt;b&gt; a &lt; b &lt;&gt; &lt;&amp;",
       "<b> a < b <> <&"},
      {"a quote in a heading", "<h2>Say &quot;hi&quot; \"there\"\">x</h2>",
       "\r\n\r\n" + heading_start + "Say 'hi' 'there''>x\">\r\n"},
      {"a quote in running text", "a \"b\" &quot;c&quot;", "a \"b\" \"c\""},
  };
  for (const Case& c : cases) check(c, body_doc());
}

TEST(FilterHtml, EndMarkers) {
  // A Case plus the marker fields of the call, which the loop copies over those from body_doc.
  struct EndCase {
    Case c;
    const char* end_marker;
    int count;
    // Goes into FilterCall::end_markers; null means there are no further markers.
    const char* const* list;
  };
  static const char* const halt[] = {"HALT", nullptr};
  // Markers match without regard to case and are looked for inside comments too. Input is left
  // just after the marker's own characters, so a marker without its bracket leaves the bracket in
  // rest. The single marker and the list share one count: with count 2, HALT is the first
  // occurrence and is written as text, and END is the second and stops the filter. With count 1
  // the HALT already stops it, leaving "bENDc".
  const EndCase cases[] = {
      {{"first occurrence", "abc</TITLE>rest", "abc", 0, ">rest"}, "</title", 1, nullptr},
      {{"count 2 with one inside a comment", "a<hr>b<!-- <HR -->c<hr>d", "a\r\n<HRULE>b", 0,
        " -->c<hr>d"},
       "<HR",
       2,
       nullptr},
      {{"a marker at a tag is counted once", "a<hr>b<hr>c", "a\r\n<HRULE>b", 0, ">c"},
       "<hr",
       2,
       nullptr},
      {{"count 3 of two runs out", "a<hr>b<hr>c", "a\r\n<HRULE>b\r\n<HRULE>c", -1, ""},
       "<hr",
       3,
       nullptr},
      {{"list entry shares the count", "aHALTbENDc", "aHALTb", 0, "c"}, "END", 2, halt},
      {{"list entry stops", "aHaltbENDc", "a", 0, "bENDc"}, "END", 1, halt},
      {{"empty end marker means none", "ab", "ab", -1, ""}, "", 1, nullptr},
      {{"marker longer than the window never matches", std::string(250, 'x'), std::string(250, 'x'),
        -1, ""},
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxx",
       1,
       nullptr},
  };
  for (const EndCase& e : cases) {
    // A new call for each row, so that a marker list or count from one row cannot act on the next.
    FilterCall call = body_doc();
    call.end_marker = e.end_marker;
    call.count = e.count;
    call.end_markers = e.list;
    check(e.c, call);
  }
}

TEST(FilterHtml, DownloadLinks) {
  // These rows run without a recorder, so the bracketed link comes from the filter alone. The
  // address is copied with the quotes it had, or none, and an empty line follows it. A line break
  // goes before it only when text already stands on the line, and in a table cell the cell's
  // indentation comes first. The ending is compared without regard to case, and only the tag is
  // searched: "a.zip" as link text does not count.
  const Case cases[] = {
      {"zip anchor on a line of its own", "See <a href=\"files/app.zip\">Get it</a> now",
       "See \r\n[href=\"files/app.zip\"]\r\n\r\nGet it now"},
      {"at line start, unquoted, with more attributes", "<a class=dl href=x.PRC title=t>p</a>",
       "[href=x.PRC]\r\n\r\np"},
      {"indented inside a cell", "<table><tr><td><a href='a.pdb'>d</a>",
       "\r\n\r\n   [href='a.pdb']\r\n\r\n   d"},
      {"other addresses are ordinary anchors", "<a href=\"page.htm\">p</a>", "p"},
      {"ending beyond the tag does not count", "<a href=\"x\">a.zip</a>", "a.zip"},
      {"no href", "<a name=x.zip>n</a>", "n"},
      {"anchor without its bracket", "x<a href=\"y.zip", "x"},
      {"area tags also begin with <a", "<area href=m.zip>", "[href=m.zip]\r\n\r\n"},
  };
  for (const Case& c : cases) check(c, body_doc());
}

TEST(FilterHtml, ReplacementsAndSkips) {
  // Pairs lie flat in one array, pattern then replacement, and a single null ends it; a missing
  // partner would make the reader step past that null.
  static const char* const bold_tags[] = {"[b]", "<B>", "[/b]", "</B>", nullptr};
  // Pairs are applied in order to the same window: "A" becomes "BB", and the second pair then
  // turns that into "C". Reordering the pairs would change the result.
  static const char* const chained[] = {"A", "BB", "BB", "C", nullptr};
  // The replacement is longer than its pattern and is read as page text itself, so its br tag
  // breaks the line and its reference is decoded. The letters after each "@" must still come
  // through.
  static const char* const growing[] = {"@", "<br>&eacute;", nullptr};
  // A skip drops text up to its end text but not the end text itself. The closing anchor
  // disappears from the output because it is then handled as a tag that writes nothing.
  static const char* const anchors[] = {"<a ", "</a>", nullptr};
  static const char* const from_only[] = {"drop", "", nullptr};
  struct TableCase {
    Case c;
    const char* const* replacements;
    const char* const* skips;
  } cases[] = {
      {{"replacement introduces tags", "x[b]bold[/b]y", "xBOLDy"}, bold_tags, nullptr},
      {{"later pairs see the changed window", "A!", "C!"}, chained, nullptr},
      {{"longer replacement keeps the following input", "a@b@c",
        "a\r\n\xe9"
        "b\r\n\xe9"
        "c"},
       growing,
       nullptr},
      {{"skip from anchor to its end", "x<a href=y>link</a>z", "xz"}, nullptr, anchors},
      {{"skip runs to the end of input", "x<a href=y>link", "x"}, nullptr, anchors},
      {{"skip with an empty end drops only its start", "a drop b", "a b"}, nullptr, from_only},
  };
  for (const TableCase& t : cases) {
    FilterCall call = body_doc();
    call.replacements = t.replacements;
    call.skips = t.skips;
    check(t.c, call);
  }
}

TEST(FilterHtml, GenericDecorationsAndWrap) {
  // Starts from a bare FilterCall and not from body_doc, so headings and rules appear without doc
  // markup.
  FilterCall call;
  call.rule_text = "     \x97\x97\x97\r\n";
  call.heading_end = "\r\n";
  // For "one two three four five six seven" the line has 7 characters at the first possible break
  // but one, so that blank stays; after "three" it has 13, above 10, and wraps. Counting starts
  // again: "four five" is 9 and stays, "four five six" is 13 and wraps.
  call.wrap_width = 10;
  call.wrap_text = "\r\n";
  const Case cases[] = {
      {"wrap above ten characters", "one two three four five six seven",
       "one two three\r\nfour five six\r\nseven"},
      {"generic heading", "<h3>T</h3>x", "\r\n\r\nT\r\n\r\nx"},
      {"generic rule", "a<hr>b", "a\r\n     \x97\x97\x97\r\nb"},
  };
  for (const Case& c : cases) check(c, call);
}

TEST(FilterHtml, ReadsOnlyUpToTheMarkerOnALargePage) {
  // The filter reads through the window and stops exactly after the marker, however far
  // into a page larger than any read block it lies.
  std::string page;
  // The 20,000 paragraphs come to about 469,000 bytes ahead of the marker.
  for (int i = 0; i < 20000; ++i) page += "<p>line " + std::to_string(i) + " &amp; text";
  page += "<!--END-->tail";
  FilterCall call = body_doc();
  // The marker is itself a complete comment, in small letters where the page has capitals. It has
  // to be recognised before comments are dropped, or the filter would run on to the end and return
  // -1.
  call.end_marker = "<!--end-->";
  FilterRun run = run_filter(page, call);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.rest, "tail");
  // Only the first 16 and the last 17 characters are compared: they show that output began with
  // the first paragraph and reached the last one before the marker.
  EXPECT_EQ(run.output.substr(0, 16), "\r\n\r\nline 0 & tex");
  EXPECT_EQ(run.output.substr(run.output.size() - 17), "line 19999 & text");
}

}  // namespace
}  // namespace plugin

namespace plugin {
namespace {

// Pages made of random pieces of markup, cut anywhere, through every build with and
// without link recording: nothing may crash or overrun (the suite runs under ASan).
TEST(FilterHtml, SurvivesRandomMarkup) {
  // Complete tags are mixed with cut ones, such as an open quote, a reference without its end or a
  // comment start, so that random joins leave constructs open at arbitrary places.
  const char* pieces[] = {"<",
                          ">",
                          "&",
                          "&#",
                          "&#12",
                          "&#123;",
                          "&nbsp;",
                          "&eacute;",
                          "<a ",
                          "<a href=",
                          "\"",
                          "'",
                          "href=",
                          ".zip",
                          ".htm",
                          "</a>",
                          "<img alt=\"",
                          "<!--",
                          "-->",
                          "<!--PL",
                          "<script>",
                          "</script>",
                          "<style",
                          "<table>",
                          "<tr>",
                          "<td>",
                          "<th>",
                          "</td>",
                          "</tr>",
                          "</table>",
                          "<ul>",
                          "</ul>",
                          "<li>",
                          "<h1>",
                          "</h1>",
                          "<b>",
                          "</b>",
                          " ",
                          "\r\n",
                          "\t",
                          "text",
                          "\xff",
                          "" /* a NUL byte */,
                          "../",
                          "/",
                          "#",
                          "mailto:",
                          "<BASE href="};
  // "x" occurs in the piece "text" and grows into a paragraph tag, while the first pair changes
  // cell tags in the window, so replacing and scanning work against each other.
  static const char* const replacements[] = {"<td", "<--", "x", "<p>", nullptr};
  static const char* const skips[] = {"<a ", "</a>", nullptr};
  static const char* const ends[] = {"</table>", nullptr};
  const FilterSettings* builds[] = {&pagegrab::filter_settings,    &routeclip::filter_settings,
                                    &catalogclip::filter_settings, &tickerclip::filter_settings,
                                    &newsclip::filter_settings,    &skyclip::filter_settings};
  // The fixed seed gives the same 300 pages on every run, so a failure can be repeated.
  unsigned seed = 12345;
  // A linear congruential generator; the unsigned product wraps without undefined behaviour. The
  // shift drops the low 16 bits, which repeat with short periods in such generators and would make
  // the remainders below poorly mixed.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 300; ++round) {
    std::string page;
    // Between 0 and 199 pieces, so an empty page is possible.
    int length = static_cast<int>(next() % 200);
    for (int i = 0; i < length; ++i) {
      std::size_t piece = next() % (sizeof pieces / sizeof pieces[0]);
      // A piece that starts with its own terminator adds one NUL byte; appended as an ordinary C
      // string it would add nothing.
      page += *pieces[piece] ? std::string(pieces[piece]) : std::string(1, '\0');
    }
    // The remainders of the round number choose build and options together, so the combinations
    // are fixed. For example, tickerclip comes at round % 6 == 3, where round % 3 is 0: it runs in
    // output format 0, with its header-row layout on, and with an end marker.
    const FilterSettings& build = *builds[round % 6];
    FilterCall call = body_doc();
    call.end_marker = round % 3 ? nullptr : "</h1>";
    // Counts run from 0 to 3; 0 acts as 1.
    call.count = round % 4;
    call.wrap_text = round % 5 ? nullptr : "\r\n";
    call.wrap_width = 20;
    call.output_format = round % 3;
    call.replacements = round % 2 ? replacements : nullptr;
    call.skips = round % 7 ? nullptr : skips;
    call.end_markers = round % 11 ? nullptr : ends;
    Stream input = stream_of(page);
    Stream output = empty_stream();
    Stream list = empty_stream();
    // The recorder keeps state across calls, so a new one per round keeps rounds independent. It
    // holds only the raw pointer of the list stream, which is declared before it and therefore
    // outlives it.
    LinkRecorder recorder;
    recorder.link_list = list.get();
    recorder.base_address = "http://h/d/e";
    recorder.settings.links_from_text = true;
    recorder.settings.links_from_images = round % 2 == 0;
    recorder.settings.links_only = round % 4 == 1;
    recorder.settings.skip_non_html = round % 3 == 0;
    recorder.settings.output_format = round % 2;
    int result = filter_html(input.get(), output.get(), call, build, &recorder);
    // Either result is right for a random page; the real check is that the call returns without a
    // sanitizer report.
    EXPECT_TRUE(result == 0 || result == -1);
  }
}

}  // namespace
}  // namespace plugin

namespace plugin {
namespace {

// A page stream that counts what is read from it and every seek that moves it.
struct CountingPage {
  std::string bytes;
  std::size_t position = 0;
  // Equals the page size only if the whole page was read and no part was fetched twice.
  std::size_t read_total = 0;
  // Requests that only ask for the position are not counted.
  int moving_seeks = 0;
};

// The stream's cookie is the address of `page`, so the page must outlive the stream and its
// counters can be read directly after the call. The lambdas capture nothing, as they must to
// convert to the plain function pointers of the C interface.
Stream counting_stream(CountingPage& page) {
  cookie_io_functions_t functions{};
  functions.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
    auto* p = static_cast<CountingPage*>(cookie);
    // At the end of the page the count is 0, which stdio takes as end of file.
    std::size_t count = std::min(size, p->bytes.size() - p->position);
    std::memcpy(buffer, p->bytes.data() + p->position, count);
    p->position += count;
    p->read_total += count;
    return static_cast<ssize_t>(count);
  };
  functions.seek = [](void* cookie, off64_t* offset, int whence) -> int {
    auto* p = static_cast<CountingPage*>(cookie);
    // A relative seek by 0 is how the current position is asked for; it is answered without being
    // counted.
    if (whence == SEEK_CUR && *offset == 0) {
      *offset = static_cast<off64_t>(p->position);
      return 0;
    }
    // Counted whatever the target, so even a seek back to the same place would fail the test.
    ++p->moving_seeks;
    if (whence == SEEK_SET) p->position = static_cast<std::size_t>(*offset);
    *offset = static_cast<off64_t>(p->position);
    return 0;
  };
  return Stream(fopencookie(&page, "rb", functions));
}

TEST(FilterHtml, ReadsThePageOnceThroughTheWindow) {
  CountingPage page;
  // Whole pieces are added until 3 MiB is reached, so the page ends cleanly after a piece. It is
  // filled before the stream is opened on it.
  while (page.bytes.size() < 3 * 1024 * 1024) {
    page.bytes +=
        "<table><tr><td>cell &amp; text</td></tr></table><ul><li>item</ul><!-- c --> words ";
  }
  Stream input = counting_stream(page);
  Stream output = empty_stream();
  EXPECT_EQ(filter_html(input.get(), output.get(), body_doc(), pagegrab::filter_settings), -1);
  EXPECT_EQ(page.read_total, page.bytes.size());  // every byte once, none again
  EXPECT_EQ(page.moving_seeks, 0);
}

// Guards against handling a stretch of plain text in one go: a marker, pattern or skip text may
// begin in the middle of a word, and a blank may begin a skip.
TEST(FilterHtml, RunsOfTextBehaveLikeSingleCharacters) {
  static const char* const letter_pattern[] = {"b", "X", nullptr};
  // "a xzzy b" gives "ay b": the blank and "xzz" are dropped, and the end text "y" stays in the
  // page and is written as text.
  static const char* const blank_skip[] = {" x", "y", nullptr};
  struct RunCase {
    Case c;
    const char* end_marker;
    const char* const* replacements;
    const char* const* skips;
    const char* wrap_text;
    int wrap_width;
    // Given per row because the last one needs tickerclip's 32-character window, which its
    // 100-letter word must pass through unbroken.
    const FilterSettings* settings;
  } cases[] = {
      {{"end marker inside a word", "abcENDdef", "abc", 0, "def"},
       "end",
       nullptr,
       nullptr,
       nullptr,
       0,
       &pagegrab::filter_settings},
      {{"pattern letters inside words", "abcb d", "aXcX d"},
       nullptr,
       letter_pattern,
       nullptr,
       nullptr,
       0,
       &pagegrab::filter_settings},
      {{"skip text that begins with a blank", "a xzzy b", "ay b"},
       nullptr,
       nullptr,
       blank_skip,
       nullptr,
       0,
       &pagegrab::filter_settings},
      {{"wrap between long words", "aaaa bbbb c", "aaaa|bbbb|c"},
       nullptr,
       nullptr,
       nullptr,
       "|",
       3,
       &pagegrab::filter_settings},
      {{"word longer than a 32-character window", std::string(100, 'w') + " v",
        std::string(100, 'w') + " v"},
       nullptr,
       nullptr,
       nullptr,
       nullptr,
       0,
       &tickerclip::filter_settings},
  };
  for (const RunCase& r : cases) {
    FilterCall call = body_doc();
    call.end_marker = r.end_marker;
    call.replacements = r.replacements;
    call.skips = r.skips;
    call.wrap_text = r.wrap_text;
    call.wrap_width = r.wrap_width;
    // Format 2 keeps the header-row layout off for the row that uses tickerclip.
    call.output_format = 2;
    check(r.c, call, *r.settings);
  }
}

}  // namespace
}  // namespace plugin
