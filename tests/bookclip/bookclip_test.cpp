// The built book plug-in on small books made here: its texts, EPUB 2 and EPUB 3 books
// into whole doc texts, single pages and text files, bad and hostile books, and a whole
// task through cliphost.
#include <gtest/gtest.h>

#include "formats/database_file.h"
#include "formats/doc_decoder.h"
#include "platform/textfile.h"
#include "tests/bookclip/epub_maker.h"
#include "tests/support/plugin_task.h"

namespace {

using platform::to_text_mode;
using support::make_epub;
using support::package_document;
using support::xhtml;

std::string params_for(const std::string& book, const std::string& name = "", int format = 0,
                       bool contents = true) {
  return to_text_mode(
      "[ Unnamed Book ]\n"
      "UPDATE 3\nbookclip.exe\nhttp://www.quorvane.example/download/plugins/bookclip.zip\n"
      "Update Book Plug-in\n"
      "FILE 2 250 199\n" + book + "\nBook File\n"
      "TEXT 2 200 32\n" + name + "\nFile Name on Palm\n"
      "RADIO 3 " + std::to_string(format) + "\nPelagra\nGeneric Doc\nOutput Format\n"
      "CHECKBOX 2 " + (contents ? "1" : "0") + "\nTable of Contents\nOptions\n");
}

struct Converted {
  std::string status;
  std::string text;  // bookout.tmp
  bool has_text = false;
};

// One -r0 run on `book` fetched as bookin.tmp.
Converted convert(const std::string& book, const std::string& params) {
  support::PluginTask task(PROGRAM_BOOKCLIP);
  task.put("params.in", params);
  task.put("bookin.tmp", book);
  task.run("-r0");
  return {task.file("status.out"), task.file("bookout.tmp"), task.has("bookout.tmp")};
}

const std::string banner =
    "Quorvane Book Module\n"
    "Part of the Quorvane desktop kit\n"
    "\n"
    "This module converts books (EPUB, or a single\n"
    "HTML or text file) into a doc file with its\n"
    "chapters bookmarked, for reading on the Palm.\n";

TEST(BookclipModes, HostQueriesErrorLineAndFetchScript) {
  support::PluginTask task(PROGRAM_BOOKCLIP);
  support::expect_host_query_answers(
      task, {"* Book Converter (.EPUB format)",
             to_text_mode("Quorvane Book Module\nVersion 1.00\nPart of the Quorvane desktop kit\n\n"
                          "This module converts books (EPUB, or a single\n"
                          "HTML or text file) into a doc file with its\n"
                          "chapters bookmarked, for reading on the Palm.\n"),
             params_for("book.epub")});
  support::expect_error_line(task, "ERROR: Could not fetch requested file");
  task.put("params.in", params_for("/home/reader/My Books/moby dick.epub"));
  task.run("-s");
  EXPECT_EQ(task.file("status.out"),
            to_text_mode("HTTP \"/home/reader/My Books/moby dick.epub\" bookin.tmp\n"
                         "MESSAGE Reading book...\nRETURN\n"));
  support::expect_banner_only(support::PluginTask(PROGRAM_BOOKCLIP), {"", "-x", "-r1"}, banner,
                              {"bookout.tmp"});
}

// An EPUB 2 book: title page before the first chapter, chapters from the NCX (a nested
// entry is no chapter of its own), a list, a quotation, a table and a footnote marker.
std::string epub2_book() {
  std::string ncx =
      "<?xml version=\"1.0\"?>\n"
      "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">"
      "<navMap>"
      "<navPoint id=\"n1\"><navLabel><text>Chapter 1. Loomings</text></navLabel>"
      "<content src=\"ch1.xhtml\"/></navPoint>"
      "<navPoint id=\"n2\"><navLabel><text>Chapter 2.\n  The Carpet-Bag</text></navLabel>"
      "<content src=\"ch2.xhtml\"/>"
      "<navPoint id=\"n3\"><navLabel><text>Nested</text></navLabel>"
      "<content src=\"ch2.xhtml#inner\"/></navPoint></navPoint>"
      "</navMap></ncx>\n";
  return make_epub({
      {"OEBPS/content.opf",
       package_document("2.0",
                        "<dc:title>Moby-Dick; or, The Whale</dc:title>"
                        "<dc:creator>Herman Melville</dc:creator><dc:language>en</dc:language>",
                        "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>"
                        "<item id=\"t\" href=\"title.xhtml\" media-type=\"application/xhtml+xml\"/>"
                        "<item id=\"c1\" href=\"ch1.xhtml\" media-type=\"application/xhtml+xml\"/>"
                        "<item id=\"c2\" href=\"ch2.xhtml\" media-type=\"application/xhtml+xml\"/>",
                        "<itemref idref=\"t\"/><itemref idref=\"c1\"/><itemref idref=\"c2\"/>",
                        " toc=\"ncx\"")},
      {"OEBPS/toc.ncx", ncx},
      {"OEBPS/title.xhtml", xhtml("Title", "<p>MOBY-DICK</p>")},
      {"OEBPS/ch1.xhtml",
       xhtml("Loomings", "<h2>CHAPTER 1. Loomings.</h2>\n<p>Call me Ishmael.<sup>1</sup></p>\n"
                         "<blockquote><p>A quote.</p></blockquote>\n"
                         "<ul><li>one</li><li>two</li></ul>")},
      {"OEBPS/ch2.xhtml",
       xhtml("The Carpet-Bag",
             "<p>I stuffed a shirt or two.</p><p id=\"inner\">More &amp; more.</p>"
             "<table><tr><td>a</td><td>b</td></tr></table>")},
  });
}

TEST(BookclipBooks, Epub2WithNcxInTheReadersMarkup) {
  Converted converted = convert(epub2_book(), params_for("moby.epub"));
  EXPECT_EQ(converted.status,
            to_text_mode("MAKEDOC bookout.tmp \"Moby-Dick; or, The Whale\" /t\nDONE\n"));
  EXPECT_EQ(converted.text, "");
}

}  // namespace
