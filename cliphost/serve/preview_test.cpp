// The preview of a doc for the maker's reader: its markup drawn, whole.
#include "cliphost/serve/preview.h"

#include <gtest/gtest.h>

#include "tests/support/palm_database.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace cliphost::serve {
namespace {

// A doc database of `text` in one uncompressed record, for the maker's reader.
std::string markup_doc(const std::string& text) {
  support::DatabaseLayout layout;
  layout.name_field = support::zeroed_name_field("Evening");
  layout.type = "TEXt";
  // Type and creator together select the drawn markup: with another creator the same text would go
  // out as a plain preformatted section, tags showing.
  layout.creator = "PlGr";
  // The length and the count of one text record given here have to agree with the single record
  // pushed next.
  layout.records.push_back(support::be16(1) + support::be16(0) +
                           support::be32(static_cast<std::uint32_t>(text.size())) +
                           support::be16(1) + support::be16(4096) + support::be32(0));
  layout.records.push_back(text);
  return support::palm_database(layout);
}

// One document holds the awkward joints: the line ends right after the heading and the rule add no
// empty paragraph, "see " ends in a blank so the INLINE link stays in its paragraph, and the label
// given twice yields one span.
TEST(Preview, DrawsTheReadersMarkupInsteadOfItsTags) {
  support::TempDir out;
  support::write_file(
      out.file("Evening.pdb"),
      markup_doc(
          "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Evening & more\">\n"
          "<BOOKMARK NAME=\"Front\">Tides <b>turn</b>; see \n<LINK STYLE=UNDERLINED INLINE "
          "TEXT=\"the harbour\" START=CURRENT TAG=\"$LABEL0001\" HEIGHT=9> now.\n<HRULE>\n"
          "\x95 \n<LINK INLINE TEXT=\"gone\" TAG=\"$LABEL0009\">\n\n"
          "<LABEL TARGET=\"$LABEL0001\"><LABEL TARGET=\"$LABEL0001\"><HEADER TEXT=\"Harbour\">\n"
          "High water.\n"));
  std::string html = preview_html(out.file("Evening.pdb"), preview_text_limit, "p3");
  std::size_t start = html.find("<div class=\"doc\"");
  ASSERT_NE(start, std::string::npos) << html;
  // The 7 is the length of the closing tag with its line end, so the comparison takes in the whole
  // doc block and stops before the header and record list.
  EXPECT_EQ(html.substr(start, html.find("</div>\n", start) + 7 - start),
            "<div class=\"doc\" tabindex=\"0\" role=\"region\" aria-label=\"Text\">\n"
            "<h5 class=\"center underlined\">Evening &amp; more</h5>\n"
            "<p><span class=\"mark\">Bookmark Front</span>Tides &lt;b&gt;turn&lt;/b&gt;; see "
            "<a href=\"#p3-LABEL0001\">the harbour</a> now.</p>\n<hr>\n"
            "<p>\xE2\x80\xA2 <a href=\"#p3-LABEL0009\">gone</a></p>\n"
            "<p><span id=\"p3-LABEL0001\"></span></p>\n<h5>Harbour</h5>\n<p>High water.</p>\n"
            "</div>\n");
}

}  // namespace
}  // namespace cliphost::serve
