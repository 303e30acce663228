// The book plug-in's limits, set small: a book whose text passes what one doc holds comes
// out whole in volumes, and an entry larger than the cap is refused.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/textfile.h"
#include "plugins/bookclip/runs.h"
#include "tests/bookclip/epub_maker.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::to_text_mode;

std::string three_chapters() {
  std::string manifest, spine, nav;
  std::vector<support::ZipEntry> entries;
  for (int i = 1; i <= 3; ++i) {
    std::string n = std::to_string(i);
    manifest +=
        "<item id=\"c" + n + "\" href=\"c" + n + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
    spine += "<itemref idref=\"c" + n + "\"/>";
    nav += "<li><a href=\"c" + n + ".xhtml\">Part " + n + "</a></li>";
    entries.push_back(
        {"OEBPS/c" + n + ".xhtml", support::xhtml("P", "<p>Text of part " + n + ".</p>")});
  }
  entries.push_back(
      {"OEBPS/nav.xhtml", support::xhtml("Contents", "<nav><ol>" + nav + "</ol></nav>")});
  entries.push_back(
      {"OEBPS/content.opf",
       support::package_document("3.0", "<dc:title>A Book Whose Title Is Rather Long</dc:title>",
                                 "<item id=\"nav\" href=\"nav.xhtml\" properties=\"nav\" "
                                 "media-type=\"application/xhtml+xml\"/>" +
                                     manifest,
                                 spine)});
  return support::make_epub(entries);
}

struct Outcome {
  std::string status;
  std::vector<std::string> texts;  // bookout.tmp, bookout2.tmp, ...
};

Outcome convert(const std::string& book, const bookclip::BookLimits& limits) {
  support::TempDir dir;
  support::write_file(dir.file("params.in"),
                      to_text_mode("FILE 2 250 199\nbook.epub\nBook File\n"
                                   "RADIO 3 1\nPelagra\nGeneric Doc\nOutput Format\n"
                                   "CHECKBOX 2 0\nTable of Contents\nOptions\n"));
  support::write_file(dir.file("bookin.tmp"), book);
  std::ostringstream out, err;
  bookclip::convert_fetched_book(protocol::Workspace{dir.path()}, plugin::Console{out, err},
                                 limits);
  Outcome run{support::read_file(dir.file("status.out")), {}};
  for (int i = 1; support::exists(dir.file(i == 1 ? "bookout.tmp" : bookclip::volume_file_name(i)));
       ++i)
    run.texts.push_back(
        support::read_file(dir.file(i == 1 ? "bookout.tmp" : bookclip::volume_file_name(i))));
  return run;
}

TEST(BookclipLimits, ALongBookComesOutWholeInVolumes) {
  bookclip::BookLimits limits;
  limits.new_volume_after = 60;  // past the front and one part
  Outcome run = convert(three_chapters(), limits);
  EXPECT_EQ(run.status, to_text_mode("MAKEDOC bookout.tmp \"A Book Whose Title Is Rather 1\"\n"
                                     "MAKEDOC bookout2.tmp \"A Book Whose Title Is Rather 2\"\n"
                                     "MAKEDOC bookout3.tmp \"A Book Whose Title Is Rather 3\"\n"
                                     "DONE\n"));
  EXPECT_EQ(run.texts,
            (std::vector<std::string>{
                "A Book Whose Title Is Rather Long\r\n\r\n\r\n\xBB\xBB Part 1\r\n\r\n\r\n"
                "Text of part 1. <\xBB\xBB>",
                "A Book Whose Title Is Rather Long (2)\r\n\r\n\r\n\xBB\xBB Part 2\r\n\r\n\r\n"
                "Text of part 2. <\xBB\xBB>",
                "A Book Whose Title Is Rather Long (3)\r\n\r\n\r\n\xBB\xBB Part 3\r\n\r\n\r\n"
                "Text of part 3. <\xBB\xBB>"}));
  // With the real limit the same book is one doc.
  Outcome whole = convert(three_chapters(), {});
  EXPECT_EQ(whole.status,
            to_text_mode("MAKEDOC bookout.tmp \"A Book Whose Title Is Rather Lo\"\nDONE\n"));
  EXPECT_EQ(whole.texts.size(), 1u);
}

TEST(BookclipLimits, AnEntryOverTheCapIsRefused) {
  bookclip::BookLimits limits;
  limits.archive.max_entry_bytes = 400;
  Outcome run = convert(three_chapters(), limits);
  EXPECT_EQ(run.status,
            "ERROR: book.epub has a package document that cannot be read: "
            "\"OEBPS/content.opf\" unpacks to more than 400 bytes");
  EXPECT_TRUE(run.texts.empty());
}

}  // namespace
