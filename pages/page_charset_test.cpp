// Fetched pages into handheld bytes: what is a page, which charset it is in, references,
// and the whole treatment of a file in the work folder.
#include "pages/page_charset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "pages/fetched_page.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using pages::PageKind;

// The table pins how the two hints combine: a type that names markup or text decides, except that
// a database's name wins over it, and the name decides when the type is empty or only says
// octet-stream.
TEST(PageKind, ByTypeThenByName) {
  struct Case {
    const char *type, *source;
    PageKind kind;
  };
  // Two rows carry the edge cases. "t.CSV?x=1" is text only if the query is cut off and the case
  // of the extension ignored, and "Game.pdb" served as text/plain must come out as other, or a
  // database would be translated and ruined. A bare "README" with no type is other too, so a file
  // nothing identifies stays untouched.
  const std::vector<Case> cases = {
      {"text/html; charset=utf-8", "http://example.org/", PageKind::html},
      {"application/xhtml+xml", "http://example.org/a", PageKind::html},
      {"application/rss+xml", "http://example.org/feed", PageKind::html},
      {"text/plain", "http://example.org/notes", PageKind::text},
      {"text/csv", "http://example.org/t", PageKind::text},
      {"application/octet-stream", "http://example.org/t.CSV?x=1", PageKind::text},
      {"", "/home/u/list.txt", PageKind::text},
      {"", "/home/u/page.htm", PageKind::html},
      {"", "/home/u/feeds/news.xml", PageKind::html},
      {"", "/home/u/feeds/news.rss", PageKind::html},
      {"", "/home/u/README", PageKind::other},
      {"application/zip", "http://example.org/a.zip", PageKind::other},
      {"text/plain", "http://example.org/Game.pdb", PageKind::other},
      {"application/octet-stream", "http://example.org/app.prc", PageKind::other},
      {"image/png", "http://example.org/logo", PageKind::other},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pages::page_kind(c.type, c.source), c.kind) << c.type << " " << c.source;
}

// Most rows set two sources of a charset against each other, so that a change in their order of
// precedence fails here. Expected names are the canonical lower-case ones, whatever label the page
// used: "UTF8" gives "utf-8" and ISO-8859-1 gives "windows-1252".
TEST(DeclaredCharset, MarkThenTypeThenMeta) {
  struct Case {
    const char* what;
    // A std::string, since one row builds its bytes by joining a run of blanks to a tag.
    std::string bytes, type;
    PageKind kind;
    std::string charset;
  };
  // A <meta> or XML declaration that could be read as ASCII cannot be in UTF-16, hence "utf-8" for
  // those that claim it. In the row past 1024 bytes, 1020 blanks leave room for just "<met" within
  // the limit, so the charset after it must not be found. A label that is not known gives an empty
  // string, not the label itself.
  const std::vector<Case> cases = {
      {"UTF-8 mark over the type", "\xEF\xBB\xBF<p>", "text/html; charset=iso-8859-1",
       PageKind::html, "utf-8"},
      {"UTF-16 mark", "\xFF\xFE<\0p\0", "", PageKind::html, "utf-16le"},
      {"type's charset over meta", "<meta charset=shift_jis>", "text/html; charset=\"UTF-8\"",
       PageKind::html, "utf-8"},
      {"ISO 8859-1 read as 1252", "<p>", "text/html;charset=ISO-8859-1", PageKind::html,
       "windows-1252"},
      {"meta charset", "<html><head><META CHARSET='Shift_JIS'>", "text/html", PageKind::html,
       "shift_jis"},
      {"meta http-equiv", "<meta content=\"text/html; charset=koi8-r\" http-equiv=Content-Type>",
       "", PageKind::html, "koi8-r"},
      {"UTF-8 by another label", "<p>", "text/html; charset=UTF8", PageKind::html, "utf-8"},
      {"meta naming UTF-16 means UTF-8", "<meta charset=utf-16>", "", PageKind::html, "utf-8"},
      {"unknown label", "<meta charset=klingon>", "", PageKind::html, ""},
      {"meta past 1024 bytes", std::string(1020, ' ') + "<meta charset=koi8-r>", "", PageKind::html,
       ""},
      {"no meta in text", "<meta charset=koi8-r>", "text/plain", PageKind::text, ""},
      {"XML declaration", "<?xml version=\"1.0\" encoding='ISO-8859-1'?><rss>", "", PageKind::html,
       "windows-1252"},
      {"type's charset over the declaration", "<?xml version=\"1.0\" encoding=\"koi8-r\"?>",
       "application/rss+xml; charset=utf-8", PageKind::html, "utf-8"},
      {"declaration over meta", "\n<?xml version=\"1.0\" encoding=\"koi8-r\"?><meta charset=utf-8>",
       "", PageKind::html, "koi8-r"},
      {"a declaration naming UTF-16 means UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "",
       PageKind::html, "utf-8"},
      {"no encoding in the declaration", "<?xml version=\"1.0\"?><rss>", "", PageKind::html, ""},
  };
  // EXPECT, not ASSERT, so one failing row does not hide the rest; `what` names the row in the
  // message.
  for (const Case& c : cases)
    EXPECT_EQ(pages::declared_charset(c.bytes, c.type, c.kind), c.charset) << c.what;
}

struct PageCase {
  const char* what;
  // `type` and `source` choose the page's kind, and `type` may also name its charset; `in` holds
  // the bytes as fetched and `out` the handheld bytes expected.
  std::string type, source, in, out;
};

// The whole treatment: charset, references, translation, control bytes.
const std::vector<PageCase>& page_cases() {
  // Some literals are split in two because a hex escape takes in every hex digit after it: "\xAC"
  // followed directly by "5" would be read as one escape. The byte 0x8E shows why the charset
  // matters: on a page declaring nothing it is already handheld text and stays, while declared as
  // windows-1252 it is a Z with caron, which has no handheld byte and is spelled "Z". Among the
  // numeric references, &#150; stays because the plug-ins read it, but &#x96;, the same number,
  // becomes the byte 0x96. &#1114112; is 0x110000, one past the last Unicode character, so it
  // stays as typed.
  static const std::vector<PageCase> cases = {
      {"UTF-8 page, no declaration", "text/html", "http://x/",
       "<p>Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC"
       "5</p>",
       "<p>Caf\xE9 \x93q\x94 \x80"
       "5</p>"},
      {"ISO 8859-1 by meta", "", "/tmp/a.html",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
       "<p>H\xE4ufig \x80</p>",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
       "<p>H\xE4ufig \x80</p>"},
      {"1252 page declaring nothing stays", "text/html", "http://x/", "<p>\x93q\x94 \x8D\x8E</p>",
       "<p>\x93q\x94 \x8D\x8E</p>"},
      {"declared 1252: Z-caron spelled", "text/html; charset=windows-1252", "http://x/",
       "<p>\x8E"
       "aba</p>",
       "<p>Zaba</p>"},
      {"Shift_JIS by meta", "text/html", "http://x/",
       "<meta charset=\"Shift_JIS\"><p>\x93\xFA\x96{ \x83\x65\x83\x4C\x83\x58\x83\x67</p>",
       "<meta charset=\"Shift_JIS\"><p>ri ben tekisuto</p>"},
      {"named references above 127", "text/html", "http://x/",
       "&rsquo;&ldquo;&mdash;&hellip;&euro;&trade;&hearts;&Zcaron;",
       "\x92\x93\x97\x85\x80\x99\x8FZ"},
      {"numeric references", "text/html", "http://x/",
       "&#x2019;&#8364;&#X201c;&#150;&#x96;&#233;&#x3C;&#60;&#0;",
       "\x92\x80\x93&#150;\x96&#233;&#60;&#60;&#0;"},
      {"digits of another base stay", "text/html", "http://x/", "&#82a6; &#x20G1; &#x201C;",
       "&#82a6; &#x20G1; \x93"},
      {"references out of range stay", "text/html", "http://x/",
       "&#xFFFFFFFF;&#99999999999;&#x110000;&#xD800;&#1114112;",
       "&#xFFFFFFFF;&#99999999999;&#x110000;&#xD800;&#1114112;"},
      {"references the plug-ins read stay", "text/html", "http://x/",
       "&amp;&lt;&nbsp;&eacute;&Eacute;&EACUTE;&bull;&copy;&NBSP;&#8226;",
       "&amp;&lt;&nbsp;&eacute;&Eacute;&EACUTE;&bull;&copy;&NBSP;&#8226;"},
      {"unknown and unterminated references stay", "text/html", "http://x/",
       "&bogus; &rsquo &#xZZ; & AT&T", "&bogus; &rsquo &#xZZ; & AT&T"},
      {"spelled markup characters are escaped", "text/html", "http://x/",
       "<p>&larr; \xE2\x89\xA5 &rarr;</p>", "<p>&lt;- &gt;= -&gt;</p>"},
      {"other scripts spelled in Latin", "text/html", "http://x/",
       "<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 &Delta;</p>", "<p>Privet DH</p>"},
      {"addresses escaped, alt text translated", "text/html", "http://x/",
       "<a href=\"/caf\xC3\xA9.html\" title='&rsquo;'><img src=x\xC3\xA9 alt=\"\xC3\xA9\"></a>",
       "<a href=\"/caf%C3%A9.html\" title='\x92'><img src=x%C3%A9 alt=\"\xE9\"></a>"},
      {"control bytes dropped", "text/html", "http://x/",
       "<p>a\x1B[31mb\x07\tc\r\n\x7F\xC2\x85"
       "d</p>",
       "<p>a[31mb\tc\r\nd</p>"},
      {"CSV with a byte order mark", "text/csv", "http://x/t.csv",
       "\xEF\xBB\xBFName,Ort\r\nM\xC3\xBCller,K\xC3\xB6ln\r\n",
       "Name,Ort\r\nM\xFCller,K\xF6ln\r\n"},
      {"text keeps references", "text/plain", "http://x/a.txt", "&rsquo; \xE2\x80\x99",
       "&rsquo; \x92"},
      {"text declared UTF-8 but is not", "text/plain; charset=utf-8", "/tmp/a.txt", "M\xFCller",
       "M\xFCller"},
  };
  return cases;
}

TEST(PageForHandheld, ExpectedBytes) {
  for (const PageCase& c : page_cases()) {
    // The kind is worked out from the row as for a real fetch, so the row with an empty type
    // depends on its name "/tmp/a.html" to be treated as HTML.
    PageKind kind = pages::page_kind(c.type, c.source);
    // Decoding has to come first, since page_for_handheld takes UTF-8 only. No context is passed,
    // so other scripts are romanised without a language: the Russian greeting becomes "Privet".
    EXPECT_EQ(pages::page_for_handheld(pages::page_as_utf8(c.in, c.type, kind), kind), c.out)
        << c.what;
  }
}

TEST(FormForHandheld, TypedValuesOnly) {
  // The "Old" field is not valid UTF-8 (0xE9 is followed by a blank), which marks it as handheld
  // text already, so it must not be converted again. The text area mixes a typed line with an
  // address to show that each line is judged by itself, not the area as a whole.
  protocol::Form form{"[ Caf\xC3\xA9 ]",
                      {protocol::text_control(30, 31, "Caf\xC3\xA9 Notes", "Name"),
                       protocol::text_control(30, 99, "http://x/caf\xC3\xA9", "Address"),
                       protocol::text_control(30, 31, "Caf\xE9 \x84", "Old"),
                       protocol::file_control(30, 99, "/home/u/caf\xC3\xA9.csv", "File"),
                       protocol::text_area_control(
                           30, 2, 99, {"\xE2\x80\x9Cq\xE2\x80\x9D", "file:/a\xC3\xA9"}, "Area"),
                       protocol::radio_control(0, {"\xC3\xA9"}, "Format")}};
  // Both forms are compared as written out, so the check covers the bytes a plug-in would read.
  // The title, the address, the file field and the radio choice keep their UTF-8 bytes.
  EXPECT_EQ(protocol::write_form(pages::form_for_handheld(form)),
            protocol::write_form(
                {"[ Caf\xC3\xA9 ]",
                 {protocol::text_control(30, 31, "Caf\xE9 Notes", "Name"),
                  protocol::text_control(30, 99, "http://x/caf\xC3\xA9", "Address"),
                  protocol::text_control(30, 31, "Caf\xE9 \x84", "Old"),
                  protocol::file_control(30, 99, "/home/u/caf\xC3\xA9.csv", "File"),
                  protocol::text_area_control(30, 2, 99, {"\x93q\x94", "file:/a\xC3\xA9"}, "Area"),
                  protocol::radio_control(0, {"\xC3\xA9"}, "Format")}}));
}

// The language that chooses a page's romanisation: its own markup's, else the header's.
TEST(PageLanguage, MarkupThenHeader) {
  struct Case {
    const char* what;
    std::string page, header;
    pages::PageKind kind;
    std::string language;
  };
  // The first row gives page and header different languages, so it fails if the header wins.
  // Blanks around a tag are trimmed in both places (" be-BY ", " el "), and the plain text row
  // holds lang="ru" to show that only markup is searched for it.
  const std::vector<Case> cases = {
      {"html lang", "<!DOCTYPE html><html lang=\"uk\"><body>", "ru", pages::PageKind::html, "uk"},
      {"xml:lang of a root element", "<?xml version=\"1.0\"?><html xml:lang='sr-Cyrl'>", "",
       pages::PageKind::html, "sr-Cyrl"},
      {"an Atom feed", "<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:lang=\"bg\">", "",
       pages::PageKind::html, "bg"},
      {"an RSS channel", "<rss><channel><title>t</title><language> be-BY </language>", "",
       pages::PageKind::html, "be-BY"},
      {"not from the body", "<html><body><p lang=\"el\">x", "", pages::PageKind::html, ""},
      {"the header's first tag", "<html><body>", "mk, en;q=0.5", pages::PageKind::html, "mk"},
      {"plain text by the header", "text lang=\"ru\"", " el ", pages::PageKind::text, "el"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pages::page_language(c.page, c.header, c.kind), c.language) << c.what;
  // The language reaches the translation: Ukrainian's romanisation, not Russian's.
  EXPECT_EQ(pages::page_for_handheld("<p>\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2</p>",
                                     pages::PageKind::html, {.language = "uk", .cancel = nullptr}),
            "<p>Kyyiv</p>");
}

// The file in the work folder, rewritten in place, or left as fetched.
TEST(TreatFetchedPage, RewritesTheFileOrLeavesIt) {
  support::TempDir dir;
  // Every row reuses this one path. Its ".tmp" says nothing about the content, so the kind has to
  // come from the source and type given with each page.
  std::string path = dir.path() + "/clip0000.tmp";
  // The length 8 is needed to keep the four NULs after "Game"; without it the string would end
  // there. Those NULs make the bytes look binary, and a translation would show, since it drops the
  // NULs and the 0x1B.
  std::string pdb = std::string("Game\0\0\0\0", 8) + "\x93\xC3\xA9\x1B" + std::string(24, '\0');
  struct Case {
    const char* what;
    pages::FetchedPage page;
    pages::PageTreatment treatment;
    std::string in, out;
  };
  // The page's last flag is true in the rows whose source is a local path. In the koi8-r feed the
  // byte 0xF0 is the Cyrillic letter romanised as "P", and the added declaration stands on a line
  // of its own before the root element.
  const std::vector<Case> cases = {
      {"a page", {path, "http://x/", "text/html", false}, {}, "\xE2\x80\x99", "\x92"},
      {"--keep-bytes",
       {path, "http://x/", "text/html", false},
       {true, false},
       "\xE2\x80\x99",
       "\xE2\x80\x99"},
      {"a database by name", {path, "http://x/g.pdb", "text/plain", false}, {}, pdb, pdb},
      {"a database served as a page", {path, "http://x/get", "text/html", false}, {}, pdb, pdb},
      {"an archive",
       {path, "/tmp/a.zip", "", true},
       {},
       "PK\x03\x04\xC3\xA9",
       "PK\x03\x04\xC3\xA9"},
      // A feed's declaration names the bytes it now holds, so an XML reader reads them.
      {"a feed declared UTF-8",
       {path, "http://x/rss", "application/rss+xml", false},
       {},
       "<?xml version=\"1.0\" encoding=\"utf-8\" ?><rss>caf\xC3\xA9</rss>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><rss>caf\xE9</rss>"},
      {"a feed declaring no encoding",
       {path, "/tmp/news.xml", "", true},
       {},
       "<?xml version='1.0'?><rss>\xE2\x80\x99</rss>",
       "<?xml version='1.0' encoding=\"ISO-8859-1\"?><rss>\x92</rss>"},
      {"a feed without a declaration",
       {path, "http://x/atom", "application/atom+xml; charset=koi8-r", false},
       {},
       "<feed>\xF0</feed>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<feed>P</feed>"},
      {"an HTML page gets no declaration",
       {path, "http://x/", "text/html", false},
       {},
       "<p>x</p>",
       "<p>x</p>"},
  };
  for (const Case& c : cases) {
    // Written afresh for each row, because the treatment before it may have rewritten the file.
    support::write_file(path, c.in);
    std::ostringstream notes;
    // Leaving a file as fetched counts as success too, so the rows for databases, archives and
    // kept bytes also expect true.
    EXPECT_TRUE(pages::treat_fetched_page(c.page, c.treatment, notes)) << c.what;
    EXPECT_EQ(support::read_file(path), c.out) << c.what;
    // None of these cases, not even a file left alone, may write a note.
    EXPECT_EQ(notes.str(), "") << c.what;
  }
}

// A symbolic link planted where the page lies is replaced, and what it points at keeps
// its bytes.
TEST(TreatFetchedPage, APlantedLinkIsNotFollowed) {
  support::TempDir dir;
  std::string outside = dir.path() + "/outside.txt", path = dir.path() + "/clip0000.tmp";
  // The text is UTF-8 with an accented letter, so a write that went through the link would show as
  // a changed byte here.
  support::write_file(outside, "Caf\xC3\xA9");
  // ASSERT, because without the link the checks below would pass without testing anything.
  ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0);
  std::ostringstream notes;
  platform::Status treated =
      pages::treat_fetched_page({path, "http://x/a.txt", "text/plain", false}, {}, notes);
  ASSERT_TRUE(treated) << treated.message();
  EXPECT_EQ(support::read_file(outside), "Caf\xC3\xA9");
  // Checked apart from the content: reading the path would follow a link that was still there.
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(support::read_file(path), "Caf\xE9");
}

// Pages from Debian's documentation (UTF-8, declared in http-equiv): a German FAQ and a
// page with no-break spaces and a copyright sign. The expected bytes were made with
// Python's cp1252 codec.
TEST(TreatFetchedPage, RealUtf8Pages) {
  support::TempDir dir;
  std::string path = dir.path() + "/clip0000.tmp";
  // KIT_SOURCE_DIR comes from the build and must be a string, so the test finds its data whatever
  // directory it runs in.
  std::string testdata = std::string(KIT_SOURCE_DIR) + "/pages/testdata/";
  for (const char* page : {"w3m-faq-de", "valgrind-faq"}) {
    // The page is copied into the temporary directory first, since the treatment rewrites in place
    // and would otherwise change the test data.
    support::write_file(path, support::read_file(testdata + page + ".html"));
    std::ostringstream notes;
    ASSERT_TRUE(
        pages::treat_fetched_page({path, "http://x/FAQ.html", "text/html", false}, {}, notes));
    // Each page has its expected bytes beside it under the same name, ending in ".handheld.html";
    // the whole file is compared, so a changed byte in the markup fails as well.
    EXPECT_EQ(support::read_file(path), support::read_file(testdata + page + ".handheld.html"))
        << page;
  }
}

}  // namespace
