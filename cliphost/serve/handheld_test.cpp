// Doc texts laid out on the handheld's screen, and a small doc's screens drawn
// whole.
#include "cliphost/serve/handheld.h"

#include <gtest/gtest.h>

namespace host::web {
namespace {

// One line a row: "T " text, "H" heading with c(entred) u(nderlined) b(old),
// "R" rule; a link's text as {target:text}; then the labels and bookmarks with
// their lines.
std::string dump(const ScreenLayout &layout) {
  std::string out;
  for (const ScreenLine &line : layout.lines) {
    if (line.kind == ScreenLine::Kind::rule) {
      out += "R\n";
      continue;
    }
    out += line.kind == ScreenLine::Kind::heading
               ? std::string("H") + (line.centred ? "c" : "") + (line.underlined ? "u" : "") +
                     (line.bold ? "b" : "") + " "
               : "T ";
    for (const ScreenSpan &span : line.spans)
      out += span.link < 0
                 ? span.text
                 : "{" + layout.links[static_cast<std::size_t>(span.link)] + ":" + span.text + "}";
    out += "\n";
  }
  for (const ScreenMark &mark : layout.labels)
    out += "label " + mark.name + " @" + std::to_string(mark.line) + "\n";
  for (const ScreenMark &mark : layout.bookmarks)
    out += "bookmark " + mark.name + " @" + std::to_string(mark.line) + "\n";
  return out;
}

struct LayoutCase {
  const char *what;
  std::string text;
  bool markup;
  std::string lines;
};

TEST(HandheldLayout, LinesAsTheReaderShowsThem) {
  const std::string forty = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";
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
      {"other tags and an unclosed one are text", "<B>x</B> <HEADER TEXT=\"y", true,
       "T <B>x</B> <HEADER TEXT=\"y\n"},
  };
  for (const LayoutCase &item : cases)
    EXPECT_EQ(dump(lay_out_doc(item.text, item.markup)), item.lines) << item.what;
}

TEST(HandheldLayout, AVeryLongDocStopsAtTheLastScreen) {
  std::string text;
  for (std::size_t i = 0; i < (max_screens + 5) * screen_lines; ++i) text += "line\n";
  ScreenLayout layout = lay_out_doc(text, false);
  EXPECT_TRUE(layout.cut);
  EXPECT_EQ(layout.lines.size(), max_screens * screen_lines);
}

TEST(HandheldScreens, DrawsScreensWithLinksToTheirLabelsAndABookmarkMenu) {
  std::string text =
      "<HEADER ALIGN=CENTER TEXT=\"A & B\">\n<LINK TEXT=\"go\" "
      "TAG=\"$LABEL0001\"> <LINK TEXT=\"gone\" "
      "TAG=\"$LABEL0009\">\n";
  for (int i = 0; i < screen_lines; ++i) text += "\n";
  text += "<LABEL TARGET=\"$LABEL0001\"><BOOKMARK NAME=\"Two\"><HRULE>\n\xBB";
  EXPECT_EQ(
      screens_html(lay_out_doc(text, true)),
      "<div class=\"handheld\" id=\"handheld\">\n<div class=\"hh-bar\">\n"
      "<button type=\"button\" id=\"hh-previous\">Previous</button>\n<span "
      "id=\"hh-where\">Screen 1 of 2</span>\n"
      "<button type=\"button\" id=\"hh-next\">Next</button>\n"
      "<select id=\"hh-bookmarks\" aria-label=\"Bookmarks\">\n<option "
      "value=\"\">Bookmarks</option>\n"
      "<option value=\"2\">Two</option>\n</select>\n"
      "<button type=\"button\" id=\"hh-zoom\">3x</button>\n</div>\n<div "
      "class=\"hh-screen\">\n"
      "<div class=\"hh-page\" id=\"hh-screen-1\">\n"
      "<div class=\"hh-line hh-center hh-heading\">A &amp; B</div>\n"
      "<div class=\"hh-line\"><a class=\"hh-link\" href=\"#hh-screen-2\" "
      "data-screen=\"2\">go</a> "
      "<span class=\"hh-link\">gone</span></div>\n" +
          [] {
            std::string empty;
            for (int i = 0; i < screen_lines - 2; ++i) empty += "<div class=\"hh-line\"></div>\n";
            return empty;
          }() +
          "</div>\n<div class=\"hh-page\" id=\"hh-screen-2\" hidden>\n"
          "<div class=\"hh-line\"></div>\n<div class=\"hh-line\"></div>\n"
          "<div class=\"hh-line\"><hr class=\"hh-rule\"></div>\n"
          "<div class=\"hh-line\">\xC2\xBB</div>\n</div>\n</div>\n</div>\n");
}

}  // namespace
}  // namespace host::web
