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

// Three documents, each a chapter of the navigation document; the last one's title (as
// markup) is `last_title`, and the first one's text goes on with `more_text`.
std::string three_chapters(const std::string& last_title = "Part 3",
                           const std::string& more_text = "") {
  std::string manifest, spine, nav;
  std::vector<support::ZipEntry> entries;
  for (int i = 1; i <= 3; ++i) {
    std::string n = std::to_string(i);
    manifest +=
        "<item id=\"c" + n + "\" href=\"c" + n + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
    spine += "<itemref idref=\"c" + n + "\"/>";
    nav += "<li><a href=\"c" + n + ".xhtml\">" + (i == 3 ? last_title : "Part " + n) + "</a></li>";
    entries.push_back(
        {"OEBPS/c" + n + ".xhtml",
         support::xhtml("P", "<p>Text of part " + n + "." + (i == 1 ? more_text : "") + "</p>")});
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

// One -r0 run; `format` 0 is the reader's markup, 1 generic doc.
Outcome convert(const std::string& book, const bookclip::BookLimits& limits, int format = 1,
                bool contents = false) {
  support::TempDir dir;
  support::write_file(
      dir.file("params.in"),
      to_text_mode("FILE 2 250 199\nbook.epub\nBook File\nRADIO 3 " + std::to_string(format) +
                   "\nPelagra\nGeneric Doc\nOutput Format\nCHECKBOX 2 " + (contents ? "1" : "0") +
                   "\nTable of Contents\nOptions\n"));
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
  EXPECT_EQ(run.texts, (std::vector<std::string>{
                           "A Book Whose Title Is Rather Long\r\n\r\n\xBB\xBB Part 1\r\n\r\n"
                           "Text of part 1. <\xBB\xBB>",
                           "A Book Whose Title Is Rather Long (2)\r\n\r\n\xBB\xBB Part 2\r\n\r\n"
                           "Text of part 2. <\xBB\xBB>",
                           "A Book Whose Title Is Rather Long (3)\r\n\r\n\xBB\xBB Part 3\r\n\r\n"
                           "Text of part 3. <\xBB\xBB>"}));
  // With the real limit the same book is one doc.
  Outcome whole = convert(three_chapters(), {});
  EXPECT_EQ(whole.status,
            to_text_mode("MAKEDOC bookout.tmp \"A Book Whose Title Is Rather Lo\"\nDONE\n"));
  EXPECT_EQ(whole.texts.size(), 1u);
}

// Volume 1's contents lists every chapter: a link to each one in volume 1, and the
// title with its volume's number for the others, whose labels are in that volume.
TEST(BookclipLimits, TheContentsLinksOnlyToChaptersOfItsVolume) {
  const std::string link = "<LINK STYLE=UNDERLINED INLINE TEXT=\"";
  const std::string heading = "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"";
  struct Case {
    int format;
    std::size_t new_volume_after;  // past the front and part 1
    std::vector<std::string> texts;
  } cases[] = {
      {1,
       80,
       {"A Book Whose Title Is Rather Long\r\n\r\nContents\r\nPart 1\r\nPart 2 (2)\r\n"
        "Part 3 <Link> (2)\r\n\r\n\xBB\xBB Part 1\r\n\r\nText of part 1. <\xBB\xBB>",
        "A Book Whose Title Is Rather Long (2)\r\n\r\n\xBB\xBB Part 2\r\n\r\nText of part 2. \r\n"
        "\r\n\xBB\xBB Part 3 <Link>\r\n\r\nText of part 3. <\xBB\xBB>"}},
      {0,
       450,
       {"<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"A Book Whose Title Is Rather "
        "Long\">\r\n\r\n" +
            heading + "Contents\">\r\n" + link +
            "Part 1\" START=CURRENT TAG=\"$LABEL0000\" HEIGHT=9>\r\n"
            "Part 2 (2)\r\nPart 3 < Link> (2)\r\n\r\n"
            "<LABEL TARGET=\"$LABEL0000\"><BOOKMARK NAME=\"Part 1\">" +
            heading + "Part 1\">\r\n\r\nText of part 1. ",
        "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"A Book Whose Title Is Rather Long "
        "(2)\">\r\n\r\n<LABEL TARGET=\"$LABEL0001\"><BOOKMARK NAME=\"Part 2\">" +
            heading + "Part 2\">\r\n\r\nText of part 2. \r\n\r\n" +
            "<LABEL TARGET=\"$LABEL0002\"><BOOKMARK NAME=\"Part 3 <Link>\">" + heading +
            "Part 3 <Link>\">\r\n\r\nText of part 3. "}},
  };
  for (const Case& c : cases) {
    bookclip::BookLimits limits;
    limits.new_volume_after = c.new_volume_after;
    Outcome run = convert(three_chapters("Part 3 &lt;Link&gt;"), limits, c.format, true);
    EXPECT_EQ(run.texts, c.texts) << c.format;
  }
}

// The same with a volume 1 whose text after the contents is several times the pieces it
// is moved in when the contents is written again: it grows (the generic doc's entries
// gain their volume's number) or shrinks (the markup's links become plain text), and the
// text after the contents comes through whole either way.
TEST(BookclipLimits, VolumeOnesLongTextMovesWholeWithItsContents) {
  std::string more_text;
  for (int i = 0; i < 15000; ++i) more_text += " lorem ipsum";
  const std::string heading = "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"";
  const std::string generic =
      "A Book Whose Title Is Rather Long\r\n\r\nContents\r\nPart 1\r\nPart 2 (2)\r\n"
      "Part 3 (2)\r\n\r\n\xBB\xBB Part 1\r\n\r\nText of part 1." +
      more_text + " <\xBB\xBB>";
  const std::string markup =
      "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"A Book Whose Title Is Rather "
      "Long\">\r\n\r\n" +
      heading +
      "Contents\">\r\n<LINK STYLE=UNDERLINED INLINE TEXT=\"Part 1\" START=CURRENT "
      "TAG=\"$LABEL0000\" HEIGHT=9>\r\nPart 2 (2)\r\nPart 3 (2)\r\n\r\n"
      "<LABEL TARGET=\"$LABEL0000\"><BOOKMARK NAME=\"Part 1\">" +
      heading + "Part 1\">\r\n\r\nText of part 1." + more_text + " ";
  const struct {
    int format;
    const std::string& first_volume;
  } cases[] = {{1, generic}, {0, markup}};
  for (const auto& c : cases) {
    bookclip::BookLimits limits;
    limits.new_volume_after = 1000;
    Outcome run = convert(three_chapters("Part 3", more_text), limits, c.format, true);
    ASSERT_EQ(run.texts.size(), 2u) << c.format;
    EXPECT_EQ(run.texts[0].size(), c.first_volume.size()) << c.format;
    EXPECT_TRUE(run.texts[0] == c.first_volume) << c.format;
  }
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
