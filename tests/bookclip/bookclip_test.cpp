// The built book plug-in on small books made here: its texts, EPUB 2 and EPUB 3 books
// into whole doc texts, single pages and text files, bad and hostile books, and a whole
// task through cliphost.
#include <gtest/gtest.h>

#include "formats/database_file.h"
#include "formats/doc_text.h"
#include "platform/textfile.h"
#include "tests/bookclip/epub_maker.h"
#include "tests/support/plugin_task.h"

namespace {

using platform::to_text_mode;
using support::make_epub;
using support::package_document;
using support::xhtml;

// An empty name leaves the doc to be named after the book's own title or file. Format 0 is the
// marked-up text, which adds /t to the MAKEDOC line, and 1 the plain one. The counts in the
// headers are fixed, so an argument holding a line break would shift the controls after it.
std::string params_for(const std::string& book, const std::string& name = "", int format = 0,
                       bool contents = true) {
  return to_text_mode(
      "[ Unnamed Book ]\n"
      "UPDATE 3\nbookclip.exe\nhttp://www.quorvane.example/download/plugins/bookclip.zip\n"
      "Update Book Plug-in\n"
      "FILE 2 250 199\n" +
      book +
      "\nBook File\n"
      "TEXT 2 200 32\n" +
      name +
      "\nFile Name on Palm\n"
      "RADIO 3 " +
      std::to_string(format) +
      "\nPelagra\nGeneric Doc\nOutput Format\n"
      "CHECKBOX 2 " +
      (contents ? "1" : "0") + "\nTable of Contents\nOptions\n");
}

// What one run leaves behind. has_text is kept apart from text so that a bookout.tmp that was
// never written can be told from an empty one.
struct Converted {
  std::string status;
  std::string text;  // bookout.tmp
  bool has_text = false;
};

// One -r0 run on `book` fetched as bookin.tmp.
Converted convert(const std::string& book, const std::string& params) {
  // Each conversion gets a task of its own, so files left by an earlier case cannot satisfy the
  // checks of a later one.
  support::PluginTask task(PROGRAM_BOOKCLIP);
  task.put("params.in", params);
  task.put("bookin.tmp", book);
  task.run("-r0");
  return {task.file("status.out"), task.file("bookout.tmp"), task.has("bookout.tmp")};
}

// This is the text for a start without a known mode. It lacks the version line that the host
// query's answer below carries, so the two are spelt out separately.
const std::string banner =
    "Quorvane Book Module\n"
    "Part of the Quorvane desktop kit\n"
    "\n"
    "This module converts books (EPUB, or a single\n"
    "HTML or text file) into a doc file with its\n"
    "chapters bookmarked, for reading on the Palm.\n";

TEST(BookclipModes, HostQueriesErrorLineAndFetchScript) {
  support::PluginTask task(PROGRAM_BOOKCLIP);
  // The three expected answers are the converter's list entry, its description with the version,
  // and the default form, which has "book.epub" as its file and otherwise equals what params_for
  // gives by default.
  support::expect_host_query_answers(
      task, {"* Book Converter (.EPUB format)",
             to_text_mode("Quorvane Book Module\nVersion 1.00\nPart of the Quorvane desktop kit\n\n"
                          "This module converts books (EPUB, or a single\n"
                          "HTML or text file) into a doc file with its\n"
                          "chapters bookmarked, for reading on the Palm.\n"),
             params_for("book.epub")});
  support::expect_error_line(support::PluginTask(PROGRAM_BOOKCLIP),
                             "ERROR: Could not fetch requested file");
  // The path has spaces, so the script must quote it to keep it one argument. A local path goes
  // through the same HTTP line as an address would, and lands in bookin.tmp, the file that the -r0
  // run reads.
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
  // The label of chapter 2 is broken over two lines and indented; the expected heading has one
  // space there, so runs of white space must be folded. The nested entry points into ch2.xhtml at
  // "inner", and no label or bookmark may come from it.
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
  // The spine puts title.xhtml first although the NCX does not name it. Its text must still
  // appear, after the contents list and before the first chapter's label, without a heading of its
  // own.
  return make_epub({
      {"OEBPS/content.opf",
       package_document(
           "2.0",
           "<dc:title>Moby-Dick; or, The Whale</dc:title>"
           "<dc:creator>Herman Melville</dc:creator><dc:language>en</dc:language>",
           "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>"
           "<item id=\"t\" href=\"title.xhtml\" media-type=\"application/xhtml+xml\"/>"
           "<item id=\"c1\" href=\"ch1.xhtml\" media-type=\"application/xhtml+xml\"/>"
           "<item id=\"c2\" href=\"ch2.xhtml\" media-type=\"application/xhtml+xml\"/>",
           "<itemref idref=\"t\"/><itemref idref=\"c1\"/><itemref idref=\"c2\"/>", " toc=\"ncx\"")},
      {"OEBPS/toc.ncx", ncx},
      {"OEBPS/title.xhtml", xhtml("Title", "<p>MOBY-DICK</p>")},
      {"OEBPS/ch1.xhtml",
       xhtml("Loomings",
             "<h2>CHAPTER 1. Loomings.</h2>\n<p>Call me Ishmael.<sup>1</sup></p>\n"
             "<blockquote><p>A quote.</p></blockquote>\n"
             "<ul><li>one</li><li>two</li></ul>")},
      {"OEBPS/ch2.xhtml",
       xhtml("The Carpet-Bag",
             "<p>I stuffed a shirt or two.</p><p id=\"inner\">More &amp; more.</p>"
             "<table><tr><td>a</td><td>b</td></tr></table>")},
  });
}

// Labels are numbered from 0000 in chapter order, and each contents link uses the TAG of its
// chapter's LABEL. Bookmark names are cut to 15 characters: "Chapter 1. Loomings" gives "Chapter
// 1. Loom", while the cut in "Chapter 2. The Carpet-Bag" falls just after a space, which is
// dropped, leaving 14. The page's own h2 follows the chapter heading even where both say the same.
const std::string epub2_text =
    "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Moby-Dick; or, The Whale\">\r\n"
    "<HEADER ALIGN=CENTER TEXT=\"Herman Melville\">\r\n"
    "\r\n"
    "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"Contents\">\r\n"
    "<LINK STYLE=UNDERLINED INLINE TEXT=\"Chapter 1. Loomings\" START=CURRENT "
    "TAG=\"$LABEL0000\" HEIGHT=9>\r\n"
    "<LINK STYLE=UNDERLINED INLINE TEXT=\"Chapter 2. The Carpet-Bag\" START=CURRENT "
    "TAG=\"$LABEL0001\" HEIGHT=9>\r\n"
    "\r\nMOBY-DICK \r\n"
    "\r\n<LABEL TARGET=\"$LABEL0000\"><BOOKMARK NAME=\"Chapter 1. Loom\">"
    "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"Chapter 1. Loomings\">\r\n"
    "\r\n<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"CHAPTER 1. Loomings.\">\r\n"
    "\r\nCall me Ishmael.(1) \r\n"
    "\r\n   A quote. \r\n"
    "\r\n   \x95 one\r\n   \x95 two\r\n"
    "\r\n<LABEL TARGET=\"$LABEL0001\"><BOOKMARK NAME=\"Chapter 2. The\">"
    "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"Chapter 2. The Carpet-Bag\">\r\n"
    "\r\nI stuffed a shirt or two.\r\n"
    "\r\nMore & more.\r\n"
    "\r\n   a\r\n      b\r\n\r\n";

TEST(BookclipBooks, Epub2WithNcxInTheReadersMarkup) {
  // No name is given here, so the status line must carry the full title from the package document,
  // semicolon and comma included.
  Converted converted = convert(epub2_book(), params_for("moby.epub"));
  EXPECT_EQ(converted.status,
            to_text_mode("MAKEDOC bookout.tmp \"Moby-Dick; or, The Whale\" /t\nDONE\n"));
  EXPECT_EQ(converted.text, epub2_text);
}

// An EPUB 3 book: chapters from the navigation document's "toc" (not its landmarks), two
// of them starting inside one document at their fragments, a part heading without a link
// of its own, and notes marked linear="no" that come after the rest.
std::string epub3_book() {
  // The landmarks list comes first, so taking the first nav element would give the wrong chapters.
  // "#c%32" has to be decoded to "c2" before the id is looked up. "Part Two" has no link and takes
  // the place of its first nested entry, more/four.xhtml; "Sub" and "Four" are nested and start no
  // chapter.
  std::string nav = xhtml(
      "Contents",
      "<nav epub:type=\"landmarks\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><ol>"
      "<li><a href=\"text.xhtml\">Start</a></li></ol></nav>"
      "<nav epub:type=\"toc\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><h1>Contents</h1><ol>"
      "<li><a href=\"text.xhtml#c1\">One</a></li>"
      "<li><a href=\"text.xhtml#c%32\">Two &amp; \"Three\"</a>"
      "<ol><li><a href=\"text.xhtml#s\">Sub</a></li></ol></li>"
      "<li><span>Part Two</span><ol><li><a href=\"more/four.xhtml\">Four</a></li></ol></li>"
      "<li><a href=\"notes.xhtml\">Notes</a></li>"
      "</ol></nav>");
  // The notes stand first in the spine but are marked linear="no", so they are expected last. The
  // id of the second chapter is written with single quotes and spaces around the equals sign,
  // which is valid XML and must be found all the same. "Before." precedes the first fragment and
  // belongs to no chapter.
  return make_epub({
      {"OEBPS/content.opf",
       package_document(
           "3.0",
           "<dc:title>Two Parts</dc:title><dc:creator>A. Writer</dc:creator>"
           "<dc:creator>B. Writer</dc:creator>",
           "<item id=\"nav\" href=\"nav.xhtml\" properties=\"nav\" "
           "media-type=\"application/xhtml+xml\"/>"
           "<item id=\"n\" href=\"notes.xhtml\" media-type=\"application/xhtml+xml\"/>"
           "<item id=\"t\" href=\"text.xhtml\" media-type=\"application/xhtml+xml\"/>"
           "<item id=\"f\" href=\"more/four.xhtml\" media-type=\"application/xhtml+xml\"/>",
           "<itemref idref=\"n\" linear=\"no\"/><itemref idref=\"t\"/><itemref idref=\"f\"/>")},
      {"OEBPS/nav.xhtml", nav},
      {"OEBPS/notes.xhtml", xhtml("Notes", "<p>1. A note.</p>")},
      {"OEBPS/text.xhtml",
       xhtml("Text",
             "<p>Before.</p><h1 id=\"c1\">One</h1><p>First.</p>"
             "<div class='x' id = 'c2'><h1>Two</h1><p id=\"s\">Second.</p></div>")},
      {"OEBPS/more/four.xhtml", xhtml("Four", "<pre>line one\nline two</pre>")},
  });
}

TEST(BookclipBooks, Epub3WithNavigationInBothFormats) {
  // The given name "My Book" goes into the status line only; the heading in the text stays the
  // book's title. Plain text marks each chapter with \xBB\xBB and ends with that mark in angle
  // brackets, where the other format has LABEL and BOOKMARK tags. Double quotes delimit the tags'
  // attributes, so "Three" turns into 'Three' there but keeps its quotes in plain text. With
  // contents false the list is left out and the chapter marks remain.
  struct Case {
    int format;
    bool contents;
    std::string status, text;
  } cases[] = {
      {1, true, "MAKEDOC bookout.tmp \"My Book\"\nDONE\n",
       "Two Parts\r\n"
       "A. Writer, B. Writer\r\n"
       "\r\nContents\r\n"
       "One\r\nTwo & \"Three\"\r\nPart Two\r\nNotes\r\n"
       "\r\nBefore.\r\n"
       "\r\n\xBB\xBB One\r\n\r\nOne\r\n\r\nFirst.\r\n"
       "\r\n\xBB\xBB Two & \"Three\"\r\n\r\nTwo\r\n\r\nSecond. \r\n"
       "\r\n\xBB\xBB Part Two\r\n\r\nline one\r\nline two\r\n"
       "\r\n\xBB\xBB Notes\r\n\r\n1. A note. <\xBB\xBB>"},
      {0, false, "MAKEDOC bookout.tmp \"My Book\" /t\nDONE\n",
       "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Two Parts\">\r\n"
       "<HEADER ALIGN=CENTER TEXT=\"A. Writer, B. Writer\">\r\n"
       "\r\nBefore.\r\n"
       "\r\n<LABEL TARGET=\"$LABEL0000\"><BOOKMARK NAME=\"One\">"
       "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"One\">\r\n"
       "\r\n<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"One\">\r\n\r\nFirst.\r\n"
       "\r\n<LABEL TARGET=\"$LABEL0001\"><BOOKMARK NAME=\"Two & 'Three'\">"
       "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"Two & 'Three'\">\r\n"
       "\r\n<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"Two\">\r\n\r\nSecond. \r\n"
       "\r\n<LABEL TARGET=\"$LABEL0002\"><BOOKMARK NAME=\"Part Two\">"
       "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"Part Two\">\r\n"
       "\r\nline one\r\nline two\r\n"
       "\r\n<LABEL TARGET=\"$LABEL0003\"><BOOKMARK NAME=\"Notes\">"
       "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"Notes\">\r\n"
       "\r\n1. A note. "},
  };
  for (const Case& c : cases) {
    Converted converted =
        convert(epub3_book(), params_for("two.epub", "My Book", c.format, c.contents));
    EXPECT_EQ(converted.status, to_text_mode(c.status)) << c.format;
    EXPECT_EQ(converted.text, c.text) << c.format;
  }
}

// UTF-16 documents by their byte order mark, metadata and text in other scripts in Latin
// letters, typographic characters as the handheld's own bytes.
TEST(BookclipBooks, Utf16DocumentAndOtherScripts) {
  std::u16string body =
      u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
      u"<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Т</title></head>"
      u"<body><p>Привет — «мир» café &#8230;</p></body></html>";
  // The byte order mark FF FE announces little-endian text, so the loop must append the low byte
  // before the high one: U+041F, the first letter of the body's text, becomes 1F 04. For ASCII
  // characters the high byte is zero, so the string holds null bytes and must be passed on with
  // its length.
  std::string utf16 = "\xFF\xFE";
  for (char16_t c : body) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  std::string book = make_epub({
      {"OEBPS/content.opf",
       package_document("3.0",
                        "<dc:title>Война и мир</dc:title><dc:creator>Лев Толстой</dc:creator>"
                        "<dc:language>ru</dc:language>",
                        "<item id=\"a\" href=\"a.xhtml\" media-type=\"application/xhtml+xml\"/>",
                        "<itemref idref=\"a\"/>")},
      {"OEBPS/a.xhtml", utf16},
  });
  // Format 1 is used so that the bytes can be compared without markup. The dash, guillemets,
  // accented e and ellipsis are expected as the single Windows-1252 bytes 97, AB, BB, E9 and 85,
  // while the Cyrillic is respelt in Latin letters. The title "Т" is a Cyrillic letter too, and
  // comes out as a Latin T.
  Converted converted = convert(book, params_for("war.epub", "", 1));
  EXPECT_EQ(converted.status, to_text_mode("MAKEDOC bookout.tmp \"Voyna i mir\"\nDONE\n"));
  // Without a table of contents each document's <title> starts a chapter.
  EXPECT_EQ(converted.text,
            "Voyna i mir\r\nLev Tolstoy\r\n\r\nContents\r\nT\r\n"
            "\r\n\xBB\xBB T\r\n\r\nPrivet \x97 \xABmir\xBB caf\xE9 \x85<\xBB\xBB>");
}

// A one-chapter book around `opf` (the package document) with more entries.
std::string small_book(const std::string& opf, std::vector<support::ZipEntry> more = {}) {
  // ch1.xhtml is put into every such book, whatever the package document says, so a case changes
  // only the part it is about. There is no navigation document, so the page's title "One" becomes
  // the chapter name.
  std::vector<support::ZipEntry> entries = {{"OEBPS/content.opf", opf},
                                            {"OEBPS/ch1.xhtml", xhtml("One", "<p>Text.</p>")}};
  entries.insert(entries.end(), more.begin(), more.end());
  return make_epub(entries);
}

// The manifest also lists an item outside the book and one whose file is absent. They do no harm
// until a spine names them: with the default spine the book converts, and the bad cases only swap
// the spine.
std::string one_chapter_opf(const std::string& spine = "<itemref idref=\"c1\"/>") {
  return package_document(
      "3.0", "<dc:title>Small</dc:title>",
      "<item id=\"c1\" href=\"ch1.xhtml\" media-type=\"application/xhtml+xml\"/>"
      "<item id=\"out\" href=\"../../x\" media-type=\"application/xhtml+xml\"/>"
      "<item id=\"gone\" href=\"gone.xhtml\" media-type=\"application/xhtml+xml\"/>",
      spine);
}

// The algorithm matters as well as the entry: the same document with the IDPF font embedding
// algorithm on a font is accepted, and with AES on a chapter or on the package document it is
// refused.
std::string encryption(const std::string& algorithm, const std::string& uri) {
  return "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
         "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
         "<enc:EncryptionMethod Algorithm=\"" +
         algorithm +
         "\"/>"
         "<enc:CipherData><enc:CipherReference URI=\"" +
         uri +
         "\"/></enc:CipherData>"
         "</enc:EncryptedData></encryption>";
}

// The book with the stored bytes of `entry` changed, so that it no longer unpacks.
std::string damaged(std::string book, const std::string& entry) {
  // The entry must be in the book. The first match is the local header, since a zip's central
  // directory, which repeats the names, comes at the end; the package document writes the
  // chapter's address without "OEBPS/", so it does not match earlier.
  std::size_t at = book.find(entry);  // the local header's name; the data follow
  // Eight bytes are changed, from the fifth after the name onwards. XOR with a value other than
  // zero changes each of them for certain, and as the length stays the same the archive's
  // directory still fits and only this entry fails to unpack.
  for (std::size_t i = at + entry.size() + 4; i < at + entry.size() + 12 && i < book.size(); ++i)
    book[i] = static_cast<char>(book[i] ^ 0x5A);
  return book;
}

// Every book that cannot be read leaves one "ERROR: " line naming what is wrong and no
// doc text; a book whose fonts alone are obfuscated is no book with DRM.
TEST(BookclipBadBooks, ErrorLineAndNoDocText) {
  std::string good = small_book(one_chapter_opf());
  const std::string drm = "http://www.w3.org/2001/04/xmlenc#aes128-cbc";
  // The cases differ in how far reading gets. A zip cut in half has lost the directory at its end,
  // hence the same message as for plain text. "gone" is in the manifest without a file, "nothing"
  // is not even in the manifest. The entry "../../x" really is in its archive, so that book is
  // refused for the address and not because the file is absent.
  struct Case {
    const char* what;
    std::string book;
    std::string status;  // empty: the book is read
  } cases[] = {
      {"not a zip", "PLAIN TEXT, NOT A BOOK",
       "ERROR: bad.epub cannot be read as a book: it is not a zip archive"},
      {"cut short", good.substr(0, good.size() / 2),
       "ERROR: bad.epub cannot be read as a book: it is not a zip archive"},
      {"no container", support::make_zip({{"mimetype", "application/epub+zip"}}),
       "ERROR: bad.epub has no META-INF/container.xml, so it is no EPUB book"},
      {"no package document", make_epub({{"OEBPS/ch1.xhtml", "x"}}),
       "ERROR: bad.epub lacks its package document \"OEBPS/content.opf\""},
      {"package document not XML", small_book("no markup at all"),
       "ERROR: bad.epub has a package document \"OEBPS/content.opf\" that cannot be read: it is "
       "not XML (line 1: Start tag expected, '<' not found)"},
      {"missing document", small_book(one_chapter_opf("<itemref idref=\"gone\"/>")),
       "ERROR: bad.epub has a spine naming \"OEBPS/gone.xhtml\", which the book does not hold"},
      {"unknown item", small_book(one_chapter_opf("<itemref idref=\"nothing\"/>")),
       "ERROR: bad.epub has a spine naming \"nothing\", which its manifest lacks"},
      {"address outside",
       small_book(one_chapter_opf("<itemref idref=\"out\"/>"), {{"../../x", "x"}}),
       "ERROR: bad.epub has a spine naming \"../../x\", an address outside the book"},
      {"empty spine", small_book(one_chapter_opf("")),
       "ERROR: bad.epub has an empty spine: there is nothing to read"},
      {"damaged document", damaged(good, "OEBPS/ch1.xhtml"),
       "ERROR: bad.epub has a document that cannot be read: \"OEBPS/ch1.xhtml\" is damaged: "
       "Zlib error: data error"},
      {"DRM",
       small_book(one_chapter_opf(),
                  {{"META-INF/encryption.xml", encryption(drm, "OEBPS/ch1.xhtml")}}),
       "ERROR: bad.epub is encrypted (DRM); only books without DRM can be read"},
      {"DRM on the package",
       small_book(one_chapter_opf(),
                  {{"META-INF/encryption.xml", encryption(drm, "OEBPS/content.opf")}}),
       "ERROR: bad.epub is encrypted (DRM); only books without DRM can be read"},
      {"fonts obfuscated",
       small_book(one_chapter_opf(),
                  {{"META-INF/encryption.xml",
                    encryption("http://www.idpf.org/2008/embedding", "OEBPS/f.otf")},
                   {"OEBPS/f.otf", "font"}}),
       ""},
  };
  for (const Case& c : cases) {
    // The form names the book with a folder, but the messages are expected to give only
    // "bad.epub", the last part of the path.
    Converted converted = convert(c.book, params_for("books/bad.epub"));
    if (c.status.empty()) {
      EXPECT_EQ(converted.status, to_text_mode("MAKEDOC bookout.tmp \"Small\" /t\nDONE\n"))
          << c.what;
      EXPECT_TRUE(converted.has_text) << c.what;
      continue;
    }
    // The error line is compared without to_text_mode, unlike the MAKEDOC lines: it stands alone
    // and has no line end.
    EXPECT_EQ(converted.status, c.status) << c.what;
    EXPECT_FALSE(converted.has_text) << c.what;
  }
}

// The package document with `declarations` in its document type and `references` in
// its title.
std::string opf_with_entities(const std::string& declarations, const std::string& references) {
  std::string opf = one_chapter_opf();
  opf.insert(opf.find("<package"), "<!DOCTYPE package [" + declarations + "]>\n");
  // Only the five letters of "Small" are replaced, and the closing tag in the search text makes
  // sure that it is the title which is found. With "&secret;" the element becomes Small&secret;
  // and its closing tag stays.
  opf.replace(opf.find("Small</dc:title>"), 5, "Small" + references);
  return opf;
}

// An outside file named as an entity adds nothing, an entity loop (a billion laughs) is
// refused, and entries named like paths outside the task's folder are never written.
TEST(BookclipHostileBooks, EntitiesAndEntryNamesStayInside) {
  // Entity a holds seven words, and each of the nine entities b to j names the one before it ten
  // times. Expanding j in full would give 10^9 copies of a, seven billion words, so the parser has
  // to refuse it and not try.
  std::string laughs = "<!ENTITY a \"laugh laugh laugh laugh laugh laugh laugh\">";
  for (char level = 'b'; level <= 'j'; ++level) {
    laughs += std::string("<!ENTITY ") + level + " \"";
    for (int i = 0; i < 10; ++i) laughs += std::string("&") + char(level - 1) + ";";
    laughs += "\">";
  }
  struct Case {
    std::string opf, status, text;
  } cases[] = {
      {opf_with_entities("<!ENTITY secret SYSTEM \"file:///etc/hostname\">", "&secret;"),
       to_text_mode("MAKEDOC bookout.tmp \"Small\" /t\nDONE\n"),
       "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Small\">\r\n"
       "\r\n<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"Contents\">\r\n"
       "<LINK STYLE=UNDERLINED INLINE TEXT=\"One\" START=CURRENT TAG=\"$LABEL0000\" HEIGHT=9>\r\n"
       "\r\n<LABEL TARGET=\"$LABEL0000\"><BOOKMARK NAME=\"One\">"
       "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"One\">\r\n\r\nText. "},
      {opf_with_entities(laughs, "&j;"),
       "ERROR: hostile.epub has a package document \"OEBPS/content.opf\" that cannot be read: it "
       "is not XML (line 4: Detected an entity reference loop)",
       ""},
  };
  for (const Case& c : cases) {
    // The same three stray entries go into both books, so the check covers a book that converts as
    // well as one that is refused.
    std::string book =
        small_book(c.opf, {{"../../x", "EVIL"}, {"/etc/x", "EVIL"}, {"OEBPS/../../x", "EVIL"}});
    support::TempDir dir;
    // The task runs two folders deep so that the stray names would land where the test can look:
    // from a/b, "../../x" leads to x in the temporary folder, and "OEBPS/../../x" to a/x. The last
    // path checked below, x in the task's own folder, would show an entry written under its bare
    // file name.
    std::string folder = dir.file("a/b");
    ASSERT_EQ(support::run_program("/bin/mkdir", {"-p", folder}).exit_status, 0);
    support::write_file(folder + "/params.in", params_for("hostile.epub"));
    support::write_file(folder + "/bookin.tmp", book);
    // The machine may have an /etc/x of its own, so the test asks only that the run does not
    // change whether it exists.
    bool etc_x_before = support::exists("/etc/x");
    support::RunOptions options;
    options.directory = folder;
    support::run_program(PROGRAM_BOOKCLIP, {"-r0"}, options);
    EXPECT_EQ(support::read_file(folder + "/status.out"), c.status);
    EXPECT_EQ(support::read_file(folder + "/bookout.tmp"), c.text);
    for (const std::string& path : {dir.file("x"), dir.file("a/x"), folder + "/x"})
      EXPECT_FALSE(support::exists(path)) << path;
    EXPECT_EQ(support::exists("/etc/x"), etc_x_before);
  }
}

// The book's language picks how its script is spelt, in the name, the headings and the text.
TEST(BookclipBooks, LanguageChoosesTheRomanisation) {
  // The same letters are spelt in two ways. With "uk" the second letter of the title is y and the
  // third yi, giving Kyyiv; with an empty language they are i and \xED, giving Ki\xEDv. The text
  // shows it again with Dnipro and Dn\xEDpro.
  struct Case {
    std::string language, status, text;
  } cases[] = {
      {"uk", "MAKEDOC bookout.tmp \"Kyyiv\"\nDONE\n",
       "Kyyiv\r\n\r\n\xBB\xBB Kyyiv\r\n\r\nDnipro <\xBB\xBB>"},
      {"", "MAKEDOC bookout.tmp \"Ki\xEDv\"\nDONE\n",
       "Ki\xEDv\r\n\r\n\xBB\xBB Ki\xEDv\r\n\r\nDn\xEDpro <\xBB\xBB>"},
  };
  for (const Case& c : cases) {
    std::string book = make_epub({
        {"OEBPS/content.opf",
         package_document("3.0",
                          "<dc:title>Київ</dc:title><dc:language>" + c.language + "</dc:language>",
                          "<item id=\"a\" href=\"a.xhtml\" media-type=\"application/xhtml+xml\"/>",
                          "<itemref idref=\"a\"/>")},
        {"OEBPS/a.xhtml", xhtml("Київ", "<p>Дніпро</p>")},
    });
    Converted converted = convert(book, params_for("kyiv.epub", "", 1, false));
    EXPECT_EQ(converted.status, to_text_mode(c.status)) << c.language;
    EXPECT_EQ(converted.text, c.text) << c.language;
  }
}

// A single page or text file is a book too: the page's <title> as its heading and name,
// the text file's name without its extension.
TEST(BookclipBooks, SinglePageAndTextFile) {
  // The page declares no encoding, and its lone byte \xE9 must come through as it is. The text
  // file is copied unchanged: "<text>" is no tag there. Its name loses the extension although that
  // is in upper case.
  struct Case {
    std::string file, bytes;
    int format;
    std::string status, text;
  } cases[] = {
      {"dir/story.xhtml",
       "<html><head><title>A \"Story\"</title></head><body><h1>Hi</h1><p>caf\xE9</p></body></html>",
       0, "MAKEDOC bookout.tmp \"A 'Story'\" /t\nDONE\n",
       "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"A 'Story'\">\r\n\r\n"
       "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"Hi\">\r\n\r\ncaf\xE9"},
      {"notes.TXT", "plain\r\n<text> file\r\n", 1, "MAKEDOC bookout.tmp \"notes\"\nDONE\n",
       "plain\r\n<text> file\r\n"},
      // Only a zip archive's own first bytes make a book of a file.
      {"pk.txt", "PK is how it starts\r\n", 1, "MAKEDOC bookout.tmp \"pk\"\nDONE\n",
       "PK is how it starts\r\n"},
  };
  for (const Case& c : cases) {
    // The contents option is on by default here, yet no list is expected, as none of these files
    // has chapters.
    Converted converted = convert(c.bytes, params_for(c.file, "", c.format));
    EXPECT_EQ(converted.status, to_text_mode(c.status)) << c.file;
    EXPECT_EQ(converted.text, c.text) << c.file;
  }
}

// The text of the doc database at `path`, its records decoded one after the other.
std::string doc_text(const std::string& path) {
  // A failure at either step is returned as text, so the comparison in the caller fails with the
  // reason shown, and an unreadable database cannot pass for an empty one.
  platform::Result<formats::Database> database = formats::read_database(support::read_file(path));
  if (!database) return "unreadable: " + database.message();
  platform::Result<formats::DocText> doc = formats::read_doc_text(*database);
  if (!doc) return "unreadable: " + doc.message();
  return doc->text;
}

// The whole task as a user runs it: the book from a local path into a doc database for
// the reader, and a book with DRM into no database and a failed task.
TEST(BookclipTask, CliphostBuildsTheDocOrFails) {
  support::TempDir dir;
  support::write_file(dir.file("moby.epub"), epub2_book());
  support::write_file(
      dir.file("locked.epub"),
      small_book(one_chapter_opf(),
                 {{"META-INF/encryption.xml",
                   encryption("http://www.w3.org/2001/04/xmlenc#aes128-cbc", "OEBPS/ch1.xhtml")}}));
  support::RunOptions options;
  // The books are named without a folder in the --set arguments, so the program has to start in
  // the temporary folder to find them. The doc is expected in "out" below it.
  options.directory = dir.path();
  options.environment = support::plugin_test_environment;
  support::RunResult built = support::run_program(
      PROGRAM_CLIPHOST, {"run", "bookclip", "--set", "Book File=moby.epub"}, options);
  EXPECT_EQ(built.exit_status, 0) << built.err;
  // The file name is made from the title, with the semicolon, the comma and each space turned into
  // an underscore and the hyphen kept: "; " and ", " give two underscores each.
  EXPECT_EQ(built.out, dir.file("out/Moby-Dick__or__The_Whale.pdb") + "\n");
  // epub2_text has the line ends of bookout.tmp, so it is converted from text mode before it is
  // compared with the text held in the database.
  EXPECT_EQ(doc_text(dir.file("out/Moby-Dick__or__The_Whale.pdb")),
            platform::from_text_mode(epub2_text));

  support::RunResult refused = support::run_program(
      PROGRAM_CLIPHOST, {"run", "bookclip", "--set", "Book File=locked.epub"}, options);
  EXPECT_NE(refused.exit_status, 0);
  EXPECT_EQ(refused.out, "");
  // The plug-in's own error line has to reach the user on the error output, with the plug-in's
  // name put before it, while the standard output, which otherwise gives the path of the doc,
  // stays empty.
  EXPECT_NE(refused.err.find("bookclip: ERROR: locked.epub is encrypted (DRM); only books without "
                             "DRM can be read\n"),
            std::string::npos)
      << refused.err;
  // The locked book is titled "Small", so this is the file that a conversion would have made.
  EXPECT_FALSE(support::exists(dir.file("out/Small.pdb")));
}

}  // namespace
