// Doc texts laid out on the handheld's screen, and a small doc's screens drawn
// whole.
#include "cliphost/serve/handheld.h"

#include <gtest/gtest.h>

namespace cliphost::serve {
namespace {

// One line a row: "T " text, "H" heading with c(entred) u(nderlined) b(old),
// "R" rule; a link's text as {target:text}; then the labels and bookmarks with
// their lines.
std::string dump(const ScreenLayout& layout) {
  // Serialises the whole layout into one string, so a failed comparison prints both layouts in
  // readable form. Line ends inside it are always a bare \n, whatever the doc used.
  std::string out;
  for (const ScreenLine& line : layout.lines) {
    // A rule is written without its spans, and the continue keeps it from also getting a text row.
    if (line.kind == ScreenLine::Kind::rule) {
      out += "R\n";
      continue;
    }
    // The flags are written for headings only, so a text line that came back centred or bold would
    // still dump as a plain "T ". An empty line dumps as "T " with the blank kept, which is why
    // the expected strings hold "T \n".
    out += line.kind == ScreenLine::Kind::heading
               ? std::string("H") + (line.centred ? "c" : "") + (line.underlined ? "u" : "") +
                     (line.bold ? "b" : "") + " "
               : "T ";
    // A negative link is plain text; any other value indexes layout.links unchecked, so the layout
    // must have filed the target first. A link without a TAG has an empty target and shows as
    // "{:b}".
    for (const ScreenSpan& span : line.spans)
      out += span.link < 0
                 ? span.text
                 : "{" + layout.links[static_cast<std::size_t>(span.link)] + ":" + span.text + "}";
    out += "\n";
  }
  // Marks follow all the rows and count lines from 0, so "@2" means the third row of the dump.
  for (const ScreenMark& mark : layout.labels)
    out += "label " + mark.name + " @" + std::to_string(mark.line) + "\n";
  for (const ScreenMark& mark : layout.bookmarks)
    out += "bookmark " + mark.name + " @" + std::to_string(mark.line) + "\n";
  return out;
}

// `lines` is the whole expected dump, marks included, and `what` is printed when the row fails.
struct LayoutCase {
  const char* what;
  std::string text;
  bool markup;
  std::string lines;
};

TEST(HandheldLayout, LinesAsTheReaderShowsThem) {
  // Eight words of four letters. Six of them with their blanks take 29 columns and a seventh would
  // need 34, so plain text breaks after "ffff". In the 26 columns of a bold heading five words
  // take 24 and a sixth would need 29, so it breaks after "eeee".
  const std::string forty = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";
  // Widths count bytes as columns. In the bullet row the two blanks, bullet and blank take 4
  // columns and "The second chapter of the" 25, making 29; " book" would reach 34, so it wraps,
  // and the second piece keeps the target of the first.
  const LayoutCase cases[] = {
      {"a page title, a rule and an inline link",
       "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Title\">\r\nFirst "
       "line.\r\n<HRULE>\r\nSee <LINK "
       "STYLE=UNDERLINED INLINE TEXT=\"the next page\" START=CURRENT "
       "TAG=\"$LABEL0001\" HEIGHT=9> now.\r\n",
       true, "Hcub Title\nT First line.\nR\nT See {$LABEL0001:the next page} now.\n"},
      {"a linked page's heading with its label and bookmark",
       "end\r\n\r\n<LABEL TARGET=\"$LABEL0001\"><BOOKMARK "
       "NAME=\"Second\"><HEADER TEXT=\"Page 1 - Second\" "
       "ALIGN=CENTER>\r\nbody",
       true,
       "T end\nT \nHc Page 1 - Second\nT body\nlabel $LABEL0001 @2\nbookmark "
       "Second @2\n"},
      {"wrapped at the last blank that fits", forty, false,
       "T aaaa bbbb cccc dddd eeee ffff\nT gggg hhhh\n"},
      {"a word longer than a line is cut", std::string(40, 'x'), false,
       "T " + std::string(32, 'x') + "\nT " + std::string(8, 'x') + "\n"},
      {"a bold heading wraps at its own width", "<HEADER FONT=1 TEXT=\"" + forty + "\">", true,
       "Hb aaaa bbbb cccc dddd eeee\nHb ffff gggg hhhh\n"},
      {"empty lines stay, tabs are blanks", "a\r\n\r\n\tb", false, "T a\nT \nT  b\n"},
      {"markup in a generic doc is text", "<HRULE>", false, "T <HRULE>\n"},
      {"a generic doc's bookmark request names its bookmarks and is not shown",
       "\xBB\xBB One\r\ntext\r\n\xBB\xBBTwo\r\n<\xBB\xBB>", false,
       "T \xBB\xBB One\nT text\nT \xBB\xBBTwo\nbookmark One @0\nbookmark Two @2\n"},
      {"a request too long to be one is text", "a<123456789>", false, "T a<123456789>\n"},
      {"other tags and an unclosed one are text", "<B>x</B> <HEADER TEXT=\"y", true,
       "T <B>x</B> <HEADER TEXT=\"y\n"},
      {"an unclosed link is text, the tag after it a tag", "<LINK TEXT=\"a <LINK x <HRULE>b", true,
       "T <LINK TEXT=\"a b\n"},
      {"a line end before an inline link that follows text is the clipper's, not a break",
       "  \x95 \n<LINK STYLE=UNDERLINED INLINE TEXT=\"One\" TAG=\"$LABEL0001\">\n  \x95 \n<LINK "
       "INLINE TEXT=\"Two\" TAG=\"$LABEL0002\">\n\na\n<LINK TEXT=\"b\">\n\n<LINK INLINE "
       "TEXT=\"c\">",
       true, "T   \x95 {$LABEL0001:One}\nT   \x95 {$LABEL0002:Two}\nT \nT a\nT {:b}\nT \nT {:c}\n"},
      {"links of a contents list keep their lines",
       "<LINK INLINE TEXT=\"A\" TAG=\"$LABEL0001\">\r\n<LINK INLINE TEXT=\"B\" "
       "TAG=\"$LABEL0002\">\r\n",
       true, "T {$LABEL0001:A}\nT {$LABEL0002:B}\n"},
      {"a contents entry keeps its bullet beside its link",
       "  \x95 <LINK STYLE=UNDERLINED INLINE TEXT=\"The second chapter of the book\" "
       "START=CURRENT TAG=\"$LABEL0002\" HEIGHT=9>\r\n",
       true, "T   \x95 {$LABEL0002:The second chapter of the}\nT {$LABEL0002:book}\n"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports every failing row.
  for (const LayoutCase& item : cases)
    EXPECT_EQ(dump(lay_out_doc(item.text, item.markup)), item.lines) << item.what;
}

// A long manual: every screen is there, and every chapter's bookmark names its screen.
TEST(HandheldLayout, ALongDocKeepsEveryScreenAndBookmark) {
  std::string text;
  // Each chapter is a whole number of screens, 1400 lines or 100 screens, so each one starts at
  // the top of a screen. The doc has 14 * 1400 = 19600 lines.
  const int chapters = 14, lines_each = 100 * screen_lines;
  for (int chapter = 0; chapter < chapters; ++chapter) {
    // The tag takes up no line of its own; otherwise the line count checked below would be 14
    // higher.
    text += "<BOOKMARK NAME=\"Chapter " + std::to_string(chapter + 1) + "\">";
    for (int line = 0; line < lines_each; ++line) text += "line\r\n";
  }
  ScreenLayout layout = lay_out_doc(text, true);
  EXPECT_EQ(layout.lines.size(), static_cast<std::size_t>(chapters * lines_each));
  // ASSERT, since the loop below indexes the bookmarks and would read past the end of a shorter
  // vector.
  ASSERT_EQ(layout.bookmarks.size(), static_cast<std::size_t>(chapters));
  for (int chapter = 0; chapter < chapters; ++chapter)
    EXPECT_EQ(screen_of(layout.bookmarks[chapter].line),
              static_cast<std::size_t>(chapter * 100 + 1));
  // A screen number far past the end must give the last screen: 19600 / 14 = 1400. Chapter 14
  // starts after 13 * 100 screens, hence 1301 in the menu.
  std::string last = screen_html(layout, 99999);
  EXPECT_NE(last.find("Screen 1400 of 1400"), std::string::npos);
  EXPECT_NE(last.find("<option value=\"1301\">Chapter 14</option>"), std::string::npos);
}

TEST(HandheldScreens, DrawsScreensWithLinksToTheirLabelsAndABookmarkMenu) {
  // The heading holds a character that needs escaping, and of the two links only the first has a
  // LABEL in the doc.
  std::string text =
      "<HEADER ALIGN=CENTER TEXT=\"A & B\">\n<LINK TEXT=\"go\" "
      "TAG=\"$LABEL0001\"> <LINK TEXT=\"gone\" "
      "TAG=\"$LABEL0009\">\n";
  for (int i = 0; i < screen_lines; ++i) text += "\n";
  text += "<LABEL TARGET=\"$LABEL0001\"><BOOKMARK NAME=\"Two\"><HRULE>\n\xBB";
  ScreenLayout layout = lay_out_doc(text, true);
  // The part of the bar that is the same on both screens: the bookmark menu covers the whole doc,
  // not just the screen shown.
  std::string bar_end =
      "<form method=\"get\" action=\"#handheld\" class=\"hh-jump\">\n"
      "<select id=\"hh-bookmarks\" name=\"screen\" aria-label=\"Bookmarks\">\n"
      "<option value=\"\">Bookmarks</option>\n<option value=\"2\">Two</option>\n</select>\n"
      "<button type=\"submit\" id=\"hh-go\">Go</button>\n</form>\n"
      "<button type=\"button\" id=\"hh-zoom\" aria-pressed=\"false\">3x</button>\n</div>\n"
      "<div class=\"hh-screen\">\n<div class=\"hh-page\" id=\"hh-screen\">\n";
  // On the first screen Previous is a span instead of a link, and so is "gone", whose label the
  // doc lacks.
  EXPECT_EQ(
      screen_html(layout, 1),
      "<div class=\"handheld\" id=\"handheld\">\n<div class=\"hh-bar\">\n"
      "<span class=\"button quiet\" id=\"hh-previous\" aria-disabled=\"true\">Previous</span>\n"
      "<span id=\"hh-where\" class=\"hh-where\">Screen 1 of 2</span>\n"
      "<a class=\"button\" id=\"hh-next\" href=\"?screen=2#handheld\">Next</a>\n" +
          bar_end +
          "<div class=\"hh-line hh-center hh-heading\">A &amp; B</div>\n"
          "<div class=\"hh-line\"><a class=\"hh-link\" href=\"?screen=2#handheld\">go</a> "
          "<span class=\"hh-link\">gone</span></div>\n" +
          [] {
            // Two of the 14 lines are the heading and the links, so 12 empty ones fill the screen.
            std::string empty;
            for (int i = 0; i < screen_lines - 2; ++i) empty += "<div class=\"hh-line\"></div>\n";
            return empty;
          }() +
          "</div>\n</div>\n</div>\n");
  EXPECT_EQ(screen_html(layout, 2),
            "<div class=\"handheld\" id=\"handheld\">\n<div class=\"hh-bar\">\n"
            "<a class=\"button\" id=\"hh-previous\" href=\"?screen=1#handheld\">Previous</a>\n"
            "<span id=\"hh-where\" class=\"hh-where\">Screen 2 of 2</span>\n"
            "<span class=\"button quiet\" id=\"hh-next\" aria-disabled=\"true\">Next</span>\n" +
                bar_end +
                "<div class=\"hh-line\"></div>\n<div class=\"hh-line\"></div>\n"
                "<div class=\"hh-line\"><hr class=\"hh-rule\"></div>\n"
                "<div class=\"hh-line\">\xC2\xBB</div>\n</div>\n</div>\n</div>\n");
}

}  // namespace
}  // namespace cliphost::serve
