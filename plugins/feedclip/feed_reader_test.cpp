// Reading feeds of every format and their odd cases, compared as a whole listing; pages
// that announce a feed; hostile XML.
#include <gtest/gtest.h>

#include "plugins/feedclip/feed.h"

namespace feedclip {
namespace {

// The whole reading, a line per field that is set.
std::string listing(const FeedReading& reading) {
  // The two marks are independent, because a reading can be a feed and still carry a problem: the
  // cut-short case gives "feed (broken)", a well-formed web page "no feed" and bare text "no feed
  // (broken)". Only the presence of a problem is shown, so expected listings don't depend on its
  // wording.
  std::string text = reading.is_feed ? "feed" : "no feed";
  if (!reading.problem.empty()) text += " (broken)";
  text += "\n";
  // An empty value prints nothing, so a field left out of an expected listing asserts that it is
  // empty. Names of item fields begin with a space, which sets them apart from the feed's own
  // title and link.
  auto line = [&text](const char* name, const std::string& value) {
    if (!value.empty()) text += std::string(name) + ": " + value + "\n";
  };
  line("title", reading.feed.title);
  line("link", reading.feed.link);
  for (const FeedItem& item : reading.feed.items) {
    // Printed even for an item with no field set, so the listing also pins the number and order of
    // the items.
    text += "item\n";
    line(" title", item.title);
    line(" link", item.link);
    line(" id", item.id);
    line(" author", item.author);
    // The optional itself is tested, not its value, so a date at second 0 would still print. Dates
    // are seconds since 1970 in UTC: 00:00:01 GMT and 02:00:01+02:00 on 7 September 2002 both give
    // 1031356801.
    if (item.date) line(" date", std::to_string(*item.date));
    line(" content", item.content);
    line(" summary", item.summary);
    // The expected values follow an order: the id, else the link, else title, space and the date
    // as the feed wrote it, as in "Plain 2003-12-14T10:00:00.25Z". Without a date the space stays
    // at the end ("Out "), and an item with neither title nor date yields a lone space, which is
    // not empty and so is still listed.
    line(" identity", item.identity());
  }
  return text;
}

std::string read(const std::string& xml, std::size_t max_items = 100) {
  return listing(read_feed(xml, "http://news.example/feeds/main.xml", max_items));
}

// One row of a table test: the document to read and the exact listing it must give. The name is
// printed on a mismatch to tell which row failed.
struct Case {
  const char* name;
  std::string xml;
  std::string expected;
};

// Titles and texts are expected as HTML. RSS text loses one level of XML escaping, so &amp;amp;
// becomes &amp;, while Atom plain text is escaped again, so "1 < 2" is listed as "1 &lt; 2" and a
// newline gains a <br>. A guid doubles as the link when it is a web address not marked
// isPermaLink="false"; "ep1" does not. Nested xml:base values add up: blog/, then 2003/, then
// "post". The published or issued date wins over updated or modified, and titles inside image or
// source must not replace the outer ones.
const Case format_cases[] = {
    {"RSS 2.0 with content:encoded, CDATA, escaped HTML, a permalink guid",
     "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" "
     "xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" "
     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel><title>Harbour &amp; Co</title>"
     "<link>http://news.example/</link><image><title>logo</title></image>"
     "<item><title>One &lt;b&gt;bold&lt;/b&gt;</title><link>../one.html</link>"
     "<pubDate>Sat, 07 Sep 2002 00:00:01 GMT</pubDate><dc:creator>Ann</dc:creator>"
     "<description>&lt;p&gt;Short&lt;/p&gt;</description>"
     "<content:encoded><![CDATA[<p>Long &amp; full</p>]]></content:encoded></item>"
     "<item><guid>http://news.example/two</guid><description>Two</description></item>"
     "</channel></rss>",
     "feed\ntitle: Harbour & Co\nlink: http://news.example/\n"
     "item\n title: One <b>bold</b>\n link: http://news.example/one.html\n author: Ann\n"
     " date: 1031356801\n content: <p>Long &amp; full</p>\n summary: <p>Short</p>\n"
     " identity: http://news.example/one.html\n"
     "item\n link: http://news.example/two\n id: http://news.example/two\n summary: Two\n"
     " identity: http://news.example/two\n"},
    {"RSS 2.0 guid that is no permalink, item without title, link or date",
     "<rss><channel><item><guid isPermaLink=\"false\">http://x.example/7</guid>"
     "<description>seven</description></item><item><description>bare</description></item>"
     "</channel></rss>",
     "feed\nitem\n id: http://x.example/7\n summary: seven\n identity: http://x.example/7\n"
     "item\n summary: bare\n identity:  \n"},
    {"RSS 1.0 with rdf:about and dc:date",
     "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
     "xmlns=\"http://purl.org/rss/1.0/\" "
     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel rdf:about=\"http://r.example/\">"
     "<title>R one</title><link>http://r.example/</link></channel>"
     "<item rdf:about=\"http://r.example/a\"><title>A</title><link>http://r.example/a</link>"
     "<dc:date>2002-09-07T02:00:01+02:00</dc:date><description>a text</description></item>"
     "</rdf:RDF>",
     "feed\ntitle: R one\nlink: http://r.example/\nitem\n title: A\n link: http://r.example/a\n"
     " id: http://r.example/a\n date: 1031356801\n summary: a text\n identity: "
     "http://r.example/a\n"},
    {"RSS 0.90",
     "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
     "xmlns=\"http://my.netscape.com/rdf/simple/0.9/\"><channel><title>Old</title></channel>"
     "<item><title>Nine</title><link>http://o.example/9</link></item></rdf:RDF>",
     "feed\ntitle: Old\nitem\n title: Nine\n link: http://o.example/9\n identity: "
     "http://o.example/9\n"},
    {"RSS 0.91 without a namespace",
     "<rss version=\"0.91\"><channel><title>Ninety-one</title><item><title>X</title>"
     "<link>http://n.example/x</link><description>plain &amp;amp; html</description></item>"
     "</channel></rss>",
     "feed\ntitle: Ninety-one\nitem\n title: X\n link: http://n.example/x\n"
     " summary: plain &amp; html\n identity: http://n.example/x\n"},
    {"Atom 1.0: text, html, xhtml, xml:base, alternate link among others",
     "<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:base=\"http://a.example/blog/\">"
     "<title type=\"html\">A &lt;i&gt;blog&lt;/i&gt;</title><link rel=\"self\" href=\"feed\"/>"
     "<link href=\"/\"/><entry xml:base=\"2003/\"><title type=\"text\">1 &lt; 2</title>"
     "<link rel=\"enclosure\" href=\"x.mp3\"/><link rel=\"alternate\" href=\"post\"/>"
     "<id>urn:uuid:1</id><updated>2003-12-13T18:30:02Z</updated>"
     "<published>2003-12-13T08:29:29-04:00</published><author><name>Bo</name></author>"
     "<source><title>elsewhere</title></source>"
     "<content type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\"><p class=\"a\">X &amp; "
     "<b>y</b></p></div></content><summary type=\"html\">&lt;p&gt;sum&lt;/p&gt;</summary></entry>"
     "<entry><title>Plain</title><summary>line one\nline two</summary>"
     "<updated>2003-12-14T10:00:00.25Z</updated></entry></feed>",
     "feed\ntitle: A <i>blog</i>\nlink: http://a.example/\nitem\n title: 1 &lt; 2\n"
     " link: http://a.example/blog/2003/post\n id: urn:uuid:1\n author: Bo\n date: 1071318569\n"
     " content: <div><p class=\"a\">X &amp; <b>y</b></p></div>\n summary: <p>sum</p>\n"
     " identity: urn:uuid:1\n"
     "item\n title: Plain\n date: 1071396000\n summary: line one<br>\nline two\n"
     " identity: Plain 2003-12-14T10:00:00.25Z\n"},
    {"Atom 1.0 base64 content: an image is dropped, text/html kept as HTML",
     "<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><title>Pic</title>"
     "<content type=\"image/png\">iVBORw0KGgo=</content><summary>s</summary></entry>"
     "<entry><title>Out</title><content src=\"http://a.example/x\" "
     "type=\"text/html\"/></entry></feed>",
     "feed\nitem\n title: Pic\n summary: s\n identity: Pic \nitem\n title: Out\n identity: Out \n"},
    {"Atom 0.3: escaped, base64 and inline modes",
     "<feed version=\"0.3\" xmlns=\"http://purl.org/atom/ns#\"><title>Three</title>"
     "<link rel=\"alternate\" type=\"text/html\" href=\"http://t.example/\"/>"
     "<entry><title>E</title><link rel=\"alternate\" href=\"http://t.example/e\"/><id>tag:e</id>"
     "<issued>2004-01-01T00:00:00Z</issued><modified>2004-01-02T00:00:00Z</modified>"
     "<content type=\"text/html\" mode=\"escaped\">&lt;p&gt;esc&lt;/p&gt;</content>"
     "<summary type=\"text/html\" mode=\"base64\">PHA+YjY0PC9wPg==</summary></entry>"
     "<entry><title>I</title><content type=\"application/xhtml+xml\"><div "
     "xmlns=\"http://www.w3.org/1999/xhtml\">"
     "in<br/>line</div></content></entry></feed>",
     "feed\ntitle: Three\nlink: http://t.example/\nitem\n title: E\n link: http://t.example/e\n"
     " id: tag:e\n date: 1072915200\n content: <p>esc</p>\n summary: <p>b64</p>\n identity: tag:e\n"
     "item\n title: I\n content: <div>in<br></br>line</div>\n identity: I \n"},
    {"Media RSS and podcast fields",
     "<rss xmlns:media=\"http://search.yahoo.com/mrss/\" "
     "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">"
     "<channel><title>Cast</title><item><media:group><media:title>Media title</media:title>"
     "<media:description type=\"html\">&lt;p&gt;media&lt;/p&gt;</media:description></media:group>"
     "<guid>ep1</guid></item><item><itunes:title>Episode "
     "2</itunes:title><itunes:author>Cy</itunes:author>"
     "<itunes:summary>Sum &lt;2&gt;</itunes:summary><itunes:subtitle>sub</itunes:subtitle></item>"
     "</channel></rss>",
     "feed\ntitle: Cast\nitem\n title: Media title\n id: ep1\n summary: <p>media</p>\n identity: "
     "ep1\n"
     "item\n title: Episode 2\n author: Cy\n summary: Sum &lt;2&gt;\n identity: Episode 2 \n"},
};

TEST(FeedReader, ReadsEveryFormat) {
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row.
  for (const Case& c : format_cases) EXPECT_EQ(read(c.xml), c.expected) << c.name;
}

// These rows separate real damage from sloppy but readable text. An item cut off halfway is
// dropped while the finished one before it stays, and the reading is marked broken. After a
// malformed attribute, reading goes on and still decodes references. Stray ampersands are kept as
// written and do not count as broken. &nbsp; is not among the entities XML predefines, so it
// passes through as a reference, whereas &#233; becomes the UTF-8 bytes C3 A9.
const Case broken_cases[] = {
    {"cut short: the complete items stay",
     "<rss><channel><title>Cut</title><item><title>Whole</title><link>http://c.example/1</link></"
     "item>"
     "<item><title>Half</title><link>http://c.exa",
     "feed (broken)\ntitle: Cut\nitem\n title: Whole\n link: http://c.example/1\n"
     " identity: http://c.example/1\n"},
    {"references after an error still read",
     "<rss><channel><bad attribute=1/><item><title>a&amp;&lt;&#233;</title></item></channel></rss>",
     "feed (broken)\nitem\n title: a&<\xC3\xA9\n identity: a&<\xC3\xA9 \n"},
    {"stray ampersands, in text, an address and a CDATA section",
     "<rss><channel><item><title>Fish & chips</title><link>http://c.example/f?a=1&b=2</link>"
     "<description><![CDATA[<p>R&amp;D & co</p>]]></description></item></channel></rss>",
     "feed\nitem\n title: Fish & chips\n link: http://c.example/f?a=1&b=2\n"
     " summary: <p>R&amp;D & co</p>\n identity: http://c.example/f?a=1&b=2\n"},
    {"an HTML entity reaches the HTML as a reference",
     "<rss><channel><item><title>A&nbsp;B&#233;&lt;</title></item></channel></rss>",
     "feed\nitem\n title: A&nbsp;B\xC3\xA9<\n identity: A&nbsp;B\xC3\xA9< \n"},
    {"a page is no feed", "<html><head><title>x</title></head><body><p>hi</p></body></html>",
     "no feed\n"},
    {"not XML at all", "just text", "no feed (broken)\n"},
};

TEST(FeedReader, KeepsWhatBrokenFeedsHold) {
  for (const Case& c : broken_cases) EXPECT_EQ(read(c.xml), c.expected) << c.name;
}

TEST(FeedReader, CharsetByByteOrderMarkAndDeclaration) {
  // The lone byte E9 is é in ISO 8859-1 but not valid UTF-8, so the title comes out right only if
  // the declaration put in front is obeyed. The result is then the two bytes C3 A9.
  const std::string item = "<rss><channel><item><title>caf\xE9</title></item></channel></rss>";
  // The UTF-16 row passes its length because a plain literal would end at the first zero byte. The
  // 24 bytes are 2 for the mark plus 2 for each of the 11 characters of <rss></rss>. That document
  // has no items yet still counts as a feed.
  const Case cases[] = {
      {"declared ISO 8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + item,
       "feed\nitem\n title: caf\xC3\xA9\n identity: caf\xC3\xA9 \n"},
      {"UTF-8 byte order mark",
       "\xEF\xBB\xBF<rss><channel><item><title>caf\xC3\xA9</title></item></channel></rss>",
       "feed\nitem\n title: caf\xC3\xA9\n identity: caf\xC3\xA9 \n"},
      {"UTF-16LE byte order mark", std::string("\xFF\xFE<\0r\0s\0s\0>\0<\0/\0r\0s\0s\0>\0", 24),
       "feed\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.xml), c.expected) << c.name;
}

TEST(FeedReader, StopsAfterTheItemsWanted) {
  std::string xml = "<rss><channel><title>Many</title>";
  // Far more items than the 3 asked for, numbered from t0, so the third one kept must be t2.
  for (int i = 0; i < 100000; ++i) xml += "<item><title>t" + std::to_string(i) + "</title></item>";
  xml += "</channel></rss>";
  FeedReading reading = read_feed(xml, "", 3);
  // ASSERT ends the test here on a wrong count; otherwise the index below could run past the end
  // of the items.
  ASSERT_EQ(reading.feed.items.size(), 3u);
  EXPECT_EQ(reading.feed.items[2].title, "t2");
  // Stopping at the limit leaves the document unfinished, but that must not be reported as a
  // problem the way a cut-short feed is.
  EXPECT_EQ(reading.problem, "");
}

// Entities a feed declares are never expanded, external ones and DTDs never loaded: a
// billion laughs stays small and a file on this computer is never read.
TEST(FeedReader, HostileEntitiesAreNotExpandedOrLoaded) {
  std::string laughs = "<!DOCTYPE rss [\n<!ENTITY l0 \"lol\">\n";
  // Each level refers ten times to the one below: l1 holds ten "lol", l2 a hundred, and l9 would
  // expand to 10^9 of them, about 3 GB, from a few hundred bytes of declarations.
  for (int i = 1; i < 10; ++i) {
    std::string previous = "&l" + std::to_string(i - 1) + ";";
    std::string ten;
    for (int j = 0; j < 10; ++j) ten += previous;
    laughs += "<!ENTITY l" + std::to_string(i) + " \"" + ten + "\">\n";
  }
  // Adds the two external kinds: a general entity naming a local file, used in the description,
  // and a parameter entity whose %remote; reference inside the DTD would make a loading parser
  // fetch it at once.
  laughs +=
      "<!ENTITY file SYSTEM \"file:///etc/hostname\">\n"
      "<!ENTITY % remote SYSTEM \"http://127.0.0.1:9/x.dtd\"> %remote;\n]>\n"
      "<rss><channel><item><title>a&l9;b</title><description>x&file;y</description></item>"
      "</channel></rss>";
  FeedReading reading = read_feed(laughs, "", 10);
  ASSERT_EQ(reading.feed.items.size(), 1u);
  // The references come through exactly as written, with the text on both sides intact, so an
  // undecoded entity costs neither the field nor the item.
  EXPECT_EQ(reading.feed.items[0].title, "a&l9;b");
  EXPECT_EQ(reading.feed.items[0].summary, "x&file;y");
}

// Here the DOCTYPE itself points to an outside file instead of declaring entities. The item after
// it must still be read.
TEST(FeedReader, ExternalDtdIsNotLoaded) {
  FeedReading reading = read_feed(
      "<!DOCTYPE rss SYSTEM \"file:///etc/hostname\"><rss><channel><item><title>ok</title></item>"
      "</channel></rss>",
      "", 10);
  ASSERT_EQ(reading.feed.items.size(), 1u);
  EXPECT_EQ(reading.feed.items[0].title, "ok");
}

TEST(FeedReader, PagesAnnounceTheirFeed) {
  // A row pairs a page with the feed address expected from it; nullopt means that the page
  // announces none.
  struct Announce {
    const char* name;
    std::string html;
    std::optional<std::string> feed;
  } cases[] = {
      {"relative RSS link",
       "<html><head><link rel=\"stylesheet\" href=\"s.css\"><link rel=\"alternate\" "
       "type=\"application/rss+xml\" href=\"feed.xml\"></head><body></body></html>",
       "http://site.example/news/feed.xml"},
      {"Atom, rel among other words, a base",
       "<html><head><base href=\"http://cdn.example/\"><LINK REL=\"Alternate home\" "
       "TYPE=\"application/atom+xml\" HREF=\"/atom\"></head></html>",
       "http://cdn.example/atom"},
      {"only a link in the body",
       "<html><body><link rel=\"alternate\" type=\"application/rss+xml\" href=\"x\"></body></html>",
       std::nullopt},
      {"another type", "<link rel=\"alternate\" type=\"text/html\" href=\"x\">", std::nullopt},
      {"no page", "", std::nullopt},
  };
  // The page's own address is the base unless the page sets one: "feed.xml" lands in /news/, while
  // "/atom" goes to the host named by the base element. Tag names, attribute names and rel words
  // match in either case, and "alternate" may stand among other rel words. A link in the body or
  // one of type text/html does not count.
  for (const Announce& c : cases)
    EXPECT_EQ(announced_feed(c.html, "http://site.example/news/index.html"), c.feed) << c.name;
}

TEST(FeedReader, ResolvesAddresses) {
  // A relative address replaces the last segment of the base, here a.xml.
  EXPECT_EQ(resolved_address("b.xml", "http://a.example/x/a.xml"), "http://a.example/x/b.xml");
  // An address starting with two slashes brings its own host and takes only the scheme, https,
  // from the base.
  EXPECT_EQ(resolved_address("//c.example/y", "https://a.example/"), "https://c.example/y");
  EXPECT_EQ(resolved_address("http://d.example/", "http://a.example/"), "http://d.example/");
  // The base may itself be a relative path without scheme or host; the result then stays relative
  // too.
  EXPECT_EQ(resolved_address("page.html", "feeds/local.xml"), "feeds/page.html");
  EXPECT_EQ(resolved_address("x", ""), "x");
}

}  // namespace
}  // namespace feedclip
