// The link recorder: address resolution, refusals, duplicates, names, link texts in both
// formats, links-only mode, length closing, safety limits and the base address.
#include "plugins/common/link_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "plugins/common/filter_html.h"
#include "plugins/common/test_streams.h"
#include "plugins/newsclip/filter_settings.h"
#include "plugins/pagegrab/filter_settings.h"

namespace plugin {
namespace {

using testing::contents;
using testing::empty_stream;
using testing::Stream;
using testing::stream_of;

// Checks link recording at two levels: record_link called directly with an address and the text
// after it, and filter_html run over small pages with a recorder attached. Each check compares the
// texts placed around a link and the exact content of the link list, because later labels are
// worked out by reading that list back. Recording supplies a fresh list and recorder, so labels
// start at 0 in every new one. The last test covers the base address that relative links are
// resolved against.
const std::string link_open = "<LINK STYLE=UNDERLINED INLINE TEXT=\"";
// Spells the closing tag out separately from make_texts, so a change to the tag there has to be
// repeated here. Label 0 gives "$LABEL0000"; the whole tag is then 42 characters and fits the
// buffer.
std::string link_close(int label) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "\" START=CURRENT TAG=\"$LABEL%04d\" HEIGHT=9>", label);
  return buffer;
}

// A recorder with its link list in a temporary file.
struct Recording {
  // The recorder receives only the raw pointer from this stream, so the stream has to live as long
  // as the recorder is in use.
  Stream list = empty_stream();
  LinkRecorder recorder;
  explicit Recording(const std::string& base) {
    // A non-null list is what switches recording on; with a null one record_link returns 0 at
    // once.
    recorder.link_list = list.get();
    recorder.base_address = base;
    // This setting is off by default, and without it every plain text anchor would be refused
    // before its address is looked at.
    recorder.settings.links_from_text = true;
  }
  // Reading may move the file position without harm: the recorder seeks to the start before it
  // searches and to the end before it appends.
  std::string link_list() { return contents(list.get()); }
};

// Rows that stop after the list text run with both skip settings on, the same as the defaults in
// LinkSettings. A row meant to reach a later check switches off the setting that would refuse it
// earlier.
struct ResolveCase {
  const char* name;
  std::string base;
  std::string address;
  std::string list;  // link list afterwards; empty = refused
  bool skip_off_domain = true;
  bool skip_non_html = true;
};

TEST(RecordLink, ResolvesOrRefusesAddresses) {
  const std::string base = "http://www.example.com/news/today";
  const std::string long_name(180, 'x');  // "LINK:http://h/" + 180 + ".htm" + LF = 199
  const ResolveCase cases[] = {
      {"relative", base, "story.htm",
       "LINK:http://www.example.com/news/today/story.htm\nNAME:story\n"},
      {"two folders up", base, "../../top.htm", "LINK:http://www.example.com/top.htm\nNAME:top\n"},
      {"root of the host", base, "/root/a.htm",
       "LINK:http://www.example.com/root/a.htm\nNAME:root/a\n"},
      {"base ending in a slash", "http://b.org/dir/", "p.htm",
       "LINK:http://b.org/dir/p.htm\nNAME:p\n"},
      {"bare host and its index page", "http://www.example.com", "INDEX.HTML", ""},
      {"bare host and index.htm", "http://www.example.com", "index.htm", ""},
      {"bare host and another page", "http://www.example.com", "other.htm",
       "LINK:http://www.example.com/other.htm\nNAME:other\n"},
      {"index page below a folder", base, "index.htm",
       "LINK:http://www.example.com/news/today/index.htm\nNAME:index\n"},
      {"mailto", base, "MailTo:someone@example.com.htm", ""},
      {"media file", base, "song.mp3.htm", ""},
      {"media ending inside a host name", base, "http://www.radio.com/a.htm", "", false},
      {"not html while skipped", base, "page.asp", ""},
      {"not html while allowed", base, "page.asp",
       "LINK:http://www.example.com/news/today/page.asp\nNAME:page.asp\n", true, false},
      {"off-domain while skipped", base, "http://other.org/x.htm", ""},
      {"off-domain while allowed", base, "http://other.org/x.htm",
       "LINK:http://other.org/x.htm\nNAME:other.org\n", false},
      {"same host absolute", base, "http://WWW.example.com/y.htm",
       "LINK:http://WWW.example.com/y.htm\nNAME:WWW.example\n"},
      {"the page itself", "http://www.example.com/a.htm", "HTTP://www.example.com/A.htm", "",
       false},
      {"another host whose name begins with the base host", "http://host/d",
       "http://hostile.com/x.htm", ""},
      {"base host with a port", "http://host/d", "http://host:80/x.htm",
       "LINK:http://host:80/x.htm\nNAME:host:80\n"},
      {"base host with a query", "http://host/d", "http://HOST?p=x.htm",
       "LINK:http://HOST?p=x.htm\nNAME:HOST\n"},
      {"https address on the base host", "https://host/d", "https://host/x.htm",
       "LINK:https://host/x.htm\nNAME:host/x\n"},
      {"https address on another host", "https://host/d", "HTTPS://other.org/x.htm", ""},
      {"https host whose name begins with the base host", "https://host/d",
       "https://hostile.com/x.htm", ""},
      {"https off-domain while allowed", "http://host/d", "HTTPS://other.org/x.htm",
       "LINK:HTTPS://other.org/x.htm\nNAME:other.org\n", false},
      {"https page itself", "https://host/d", "HTTPS://HOST/D", "", false},
      {"root of an https host", "https://host/d", "/y.htm", "LINK:https://host/y.htm\nNAME:y\n"},
      {"climbing stops at an https host", "https://host/a/b", "../../../y.htm",
       "LINK:https://host/y.htm\nNAME:y\n"},
      {"https bare host and its index page", "https://host", "index.htm", ""},
      {"empty address (a fragment)", base, "", "", true, false},
      {"name cut at the query", base, "products/item.php?id=3.htm",
       "LINK:http://www.example.com/news/today/products/item.php?id=3.htm\nNAME:products\n"},
      {"blanks are encoded", base, "my page.htm",
       "LINK:http://www.example.com/news/today/my%20page.htm\nNAME:my page\n"},
      {"tab refused", base, "a\tb.htm", ""},
      {"control character refused", base,
       "a\x01"
       "b.htm",
       ""},
      {"line of 199 characters", "http://h", long_name + ".htm",
       "LINK:http://h/" + long_name + ".htm\nNAME:" + std::string(15, 'x') + "\n"},
      {"line of 200 characters", "http://h", long_name + "x.htm", ""},
      {"work address over 255 characters", "http://h/" + std::string(240, 'd'), "a.htm", ""},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Recording recording(c.base);
    recording.recorder.settings.skip_off_domain = c.skip_off_domain;
    recording.recorder.settings.skip_non_html = c.skip_non_html;
    // record_link takes the address by reference and strips leading "../" steps from it, so it
    // gets a copy and the table stays constant.
    std::string address = c.address;
    LinkTexts texts;
    int accepted = record_link(recording.recorder, address, "text</a>", texts);
    // An empty expected list stands for a refusal, which must also leave the file and the new-link
    // count untouched.
    EXPECT_EQ(accepted, c.list.empty() ? 0 : 1);
    EXPECT_EQ(recording.link_list(), c.list);
    EXPECT_EQ(recording.recorder.new_link_count, c.list.empty() ? 0 : 1);
  }
}

// The text after the anchor decides whether it is an image link, and that decides which of the two
// settings applies. The walk ends at the first "<img" or at the next tag starting with "a"; "</a>"
// does not end it, because the character after "<" is a slash.
TEST(RecordLink, ImageCheckAndSettings) {
  struct Case {
    const char* name;
    std::string following;
    bool from_text;
    bool from_images;
    int accepted;
    // "s" is the display name of "s.htm", used when there is no quoted alt text. Quoted text is
    // decoded first, so "&eacute;" arrives as the single byte E9.
    std::string alternative;  // doc markup: alternative text, else the name
  } cases[] = {
      {"text link", "the <b>story</b></a>", true, false, 1, "s"},
      {"text link refused", "the story</a>", false, true, 0, ""},
      {"image link with alt text", "<img src=\"i.gif\" alt=\"Caf&eacute;\"></a>", false, true, 1,
       "Caf\xe9"},
      {"single quotes", "<IMG ALT='x y' src=z>", false, true, 1, "x y"},
      {"unquoted alt text is not taken", "<img alt=plain src=z>", false, true, 1, "s"},
      {"image link refused", "<img src=i.gif></a>", true, false, 0, ""},
      {"a closing anchor does not stop the walk", "text</a> <img src=y>", false, true, 1, "s"},
      {"the next anchor stops the walk", "text <A href=b.htm><img src=y>", true, false, 1, "s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recording recording("http://h/d");
    recording.recorder.settings.links_from_text = c.from_text;
    recording.recorder.settings.links_from_images = c.from_images;
    // A relative page address that passes the other checks, so only the image check and the two
    // settings can cause a refusal.
    std::string address = "s.htm";
    LinkTexts texts;
    EXPECT_EQ(record_link(recording.recorder, address, c.following, texts), c.accepted);
    // A refused anchor leaves the texts unset, so they are compared only after acceptance.
    if (c.accepted) {
      EXPECT_EQ(texts.opening, link_open);
      EXPECT_EQ(texts.closing, link_close(0));
      EXPECT_EQ(texts.alternative, c.alternative);
    }
  }
}

// A repeated address is accepted again under the label of its first record, and a DUPE record is
// added for it. The comparison ignores case and is made on the resolved address, not on the text
// of the link.
TEST(RecordLink, DuplicatesShareTheLabel) {
  Recording recording("http://h/d");
  recording.recorder.settings.output_format = 1;
  const char* addresses[] = {"a.htm", "b.htm", "A.HTM", "../d/b.htm"};
  // The third opening shows "a" and not "A": a duplicate takes its name from the stored NAME line
  // instead of making a new one.
  const char* openings[] = {"[0: a]", "[1: b]", "[0: a]", "[1: b]"};
  for (int i = 0; i < 4; ++i) {
    std::string address = addresses[i];
    LinkTexts texts;
    ASSERT_EQ(record_link(recording.recorder, address, "x</a>", texts), 1);
    EXPECT_EQ(texts.opening, openings[i]);
    EXPECT_EQ(texts.closing, " ");
    EXPECT_EQ(texts.alternative, "");
  }
  EXPECT_EQ(recording.link_list(),
            "LINK:http://h/d/a.htm\nNAME:a\nLINK:http://h/d/b.htm\nNAME:b\n"
            "DUPE:http://h/d/A.HTM\nNAME:a\nDUPE:http://h/d/b.htm\nNAME:b\n");
  // Only LINK records raise the count, so four accepted anchors give 2.
  EXPECT_EQ(recording.recorder.new_link_count, 2);

  // A fifth address is numbered after all four records, DUPE records included.
  std::string address = "c.htm";
  // A new label is the number of records already in the list, not the number of distinct pages, so
  // it is 4 here and not 2.
  LinkTexts texts;
  ASSERT_EQ(record_link(recording.recorder, address, "", texts), 1);
  EXPECT_EQ(texts.opening, "[4: c]");
}

// In links-only mode a repeat is refused outright, and no DUPE record is written for it.
TEST(RecordLink, LinksOnlyRefusesDuplicates) {
  Recording recording("http://h/d");
  recording.recorder.settings.links_only = true;
  std::string first = "a.htm", second = "a.htm";
  LinkTexts texts;
  EXPECT_EQ(record_link(recording.recorder, first, "", texts), 1);
  EXPECT_EQ(record_link(recording.recorder, second, "", texts), 0);
  EXPECT_EQ(recording.link_list(), "LINK:http://h/d/a.htm\nNAME:a\n");
}

// filter_html with a recorder: the texts around links in the output.
struct LinkFilterCase {
  const char* name;
  std::string page;
  std::string output;
  std::string list;
  // 0 expects the doc markup tags and 1 the bracketed generic texts.
  int format = 0;
  bool images = false;
};

// The heading marks are short made-up tags, which makes them easy to tell from the link texts in
// the expected output.
FilterCall body_doc() {
  FilterCall call;
  call.rule_text = "<HRULE>";
  call.heading_start = "<HS>";
  call.heading_end = "</HS>";
  call.heading_continuation = "</HS><HS>";
  // Narrow enough for the link tags alone to push a heading over the width, which the heading row
  // with an accepted anchor depends on.
  call.wrap_width = 60;
  return call;
}

// Runs whole pages through the filter to check where the opening and closing texts land. The
// repeated-address row also shows that "#top" is dropped before the lookup, since "a.htm#top"
// shares label 0 with "a.htm".
TEST(FilterLinks, TextsAroundLinks) {
  // Ten words make 49 characters, with blanks at indexes 4, 9, and so on up to 44. The blank at 29
  // is too early to close the link; the one at 34 closes it, so 34 characters stay inside and the
  // blank falls outside.
  const std::string words = "word word word word word word word word word word";
  // With no blank to stop at, the link is closed after 41 characters and the other 9 follow as
  // plain text.
  const std::string run_on(50, 'r');
  const LinkFilterCase cases[] = {
      {"doc markup text link on a line of its own", "Read <a href=\"story.htm\">the story</a> now.",
       "Read \n" + link_open + "the story" + link_close(0) + " now.",
       "LINK:http://h/d/story.htm\nNAME:story\n"},
      {"generic text link", "Read <a href=\"story.htm\">the story</a> now.",
       "Read [0: story]the story  now.", "LINK:http://h/d/story.htm\nNAME:story\n", 1},
      {"image link shows its alt text",
       "<a href=\"p.htm\"><img src=\"i.gif\" alt=\"Caf&eacute;\"></a>",
       link_open + "Caf\xe9" + link_close(0), "LINK:http://h/d/p.htm\nNAME:p\n", 0, true},
      {"generic image link shows number and name",
       "<a href=\"p.htm\"><img src=\"i.gif\" alt=\"C\"></a>", "[0: p] ",
       "LINK:http://h/d/p.htm\nNAME:p\n", 1, true},
      {"repeated address", "<a href=\"a.htm\">A</a><a href=\"a.htm#top\">B</a>", "[0: a]A [0: a]B ",
       "LINK:http://h/d/a.htm\nNAME:a\nDUPE:http://h/d/a.htm\nNAME:a\n", 1},
      {"closed by length", "<a href=\"a.htm\">" + run_on + "</a>",
       link_open + run_on.substr(0, 41) + link_close(0) + run_on.substr(41),
       "LINK:http://h/d/a.htm\nNAME:a\n"},
      {"closed at a blank after 30", "<a href=\"a.htm\">" + words + "</a>",
       link_open + words.substr(0, 34) + link_close(0) + words.substr(34),
       "LINK:http://h/d/a.htm\nNAME:a\n"},
      {"no line ends or quotes inside a link", "<a href=\"a.htm\">say \"hi\"<br>x</a>",
       link_open + "say hix" + link_close(0), "LINK:http://h/d/a.htm\nNAME:a\n"},
      {"refused anchor inside a heading", "<h1>Head <a href=\"mailto:x@y\">mail</a> more</h1>",
       "\r\n\r\n<HS>Head mail more</HS>\r\n", ""},
      {"accepted anchor inside a heading", "<h1>Head <a href=\"a.htm\">A</a> more</h1>",
       // The link texts count in the line length, so the heading wraps at the next blank.
       "\r\n\r\n<HS>Head </HS>\n" + link_open + "A" + link_close(0) + "<HS></HS><HS>more</HS>\r\n",
       "LINK:http://h/d/a.htm\nNAME:a\n"},
      {"anchor without href", "<a name=\"x\">n</a>", "n", ""},
      {"link open at the end of the page is closed", "<a href=\"a.htm\">open",
       link_open + "open" + link_close(0), "LINK:http://h/d/a.htm\nNAME:a\n"},
      {"anchor tag cut off by the end of the page", "x <a href=\"a.htm",
       "x \n" + link_open + "a" + link_close(0), "LINK:http://h/d/a.htm\nNAME:a\n"},
      {"download link while a link is open", "<a href=\"a.htm\">get <a href=\"f.zip\">f</a>",
       link_open + "get [href=f.zip]f" + link_close(0), "LINK:http://h/d/a.htm\nNAME:a\n"},
  };
  for (const LinkFilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each row keeps the expected labels at 0 and stops an address from
    // counting as a duplicate of an earlier row.
    Recording recording("http://h/d");
    recording.recorder.settings.output_format = c.format;
    recording.recorder.settings.links_from_images = c.images;
    Stream input = stream_of(c.page);
    Stream output = empty_stream();
    EXPECT_EQ(filter_html(input.get(), output.get(), body_doc(), pagegrab::filter_settings,
                          &recording.recorder),
              -1);
    EXPECT_EQ(contents(output.get()), c.output);
    EXPECT_EQ(recording.link_list(), c.list);
    // No row may leave a link pending, not even those whose page ends inside the anchor or its
    // tag.
    EXPECT_FALSE(recording.recorder.link_open);
  }
}

// Text outside accepted links must not survive. The third anchor repeats "a.htm", so it is refused
// in this mode and its word "again" is dropped with the text around it.
TEST(FilterLinks, LinksOnlyKeepsOnlyTheLinks) {
  Recording recording("http://h/d");
  recording.recorder.settings.links_only = true;
  Stream input = stream_of(
      "<h1>Title</h1>intro text <a href=\"a.htm\">A</a> middle <a href=\"b.htm\">B</a>"
      " tail <a href=\"a.htm\">again</a> end");
  Stream output = empty_stream();
  // Stands for output written before filtering starts, which has to be kept.
  std::fputs("URL\r\n", output.get());
  // Taken after the line above is written; an earlier position would put that line in the part to
  // be discarded.
  recording.recorder.links_only_position = std::ftell(output.get());
  filter_html(input.get(), output.get(), body_doc(), pagegrab::filter_settings,
              &recording.recorder);
  std::string text = contents(output.get());
  // substr quietly shortens a count that is too large, so a position beyond the end of the output
  // has to be caught here first.
  ASSERT_LE(recording.recorder.links_only_position, static_cast<long>(text.size()));
  // Only the part up to the recorder's position is compared, because that position marks where the
  // kept output ends. It must have moved from the end of the URL line to the end of the second
  // link.
  EXPECT_EQ(text.substr(0, recording.recorder.links_only_position),
            "URL\r\n\n" + link_open + "A" + link_close(0) + "\n" + link_open + "B" + link_close(1));
  EXPECT_EQ(recording.link_list(),
            "LINK:http://h/d/a.htm\nNAME:a\nLINK:http://h/d/b.htm\nNAME:b\n");
  EXPECT_EQ(recording.recorder.new_link_count, 2);
}

// The page holds an anchor that would be accepted under active recording, so plain "A" shows that
// no link text was added. The three rows cover a null recorder, a recorder without a list, and
// filter settings that take no links even with an active recorder.
TEST(FilterLinks, OnlyWhileRecordingIsActiveAndAllowed) {
  const std::string page = "<a href=\"a.htm\">A</a>";
  LinkRecorder closed;  // no link list open
  closed.settings.links_from_text = true;
  Recording recording("http://h/d");
  struct Case {
    const char* name;
    const FilterSettings* settings;
    LinkRecorder* recorder;
  } cases[] = {
      {"no recorder", &pagegrab::filter_settings, nullptr},
      {"link list closed", &pagegrab::filter_settings, &closed},
      {"site build", &newsclip::filter_settings, &recording.recorder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stream input = stream_of(page);
    Stream output = empty_stream();
    filter_html(input.get(), output.get(), body_doc(), *c.settings, c.recorder);
    EXPECT_EQ(contents(output.get()), "A");
  }
  // Only the last row uses this recorder, so the check shows that those filter settings keep the
  // list empty as well.
  EXPECT_EQ(recording.link_list(), "");
}

TEST(BaseAddress, FromAddressOrBaseTag) {
  struct Case {
    const char* name;
    std::string address;
    std::string page;
    std::string base;
  } cases[] = {
      {"folder of the page", "www.example.com/news/today.htm", "<p>x",
       "http://www.example.com/news"},
      {"bare host stays whole", "http://www.example.com", "", "http://www.example.com"},
      {"scheme in capitals", "HTTP://h/a/b", "", "HTTP://h/a"},
      {"https page", "https://h/news/today.htm", "", "https://h/news"},
      {"https bare host stays whole", "HTTPS://h", "", "HTTPS://h"},
      {"quoted base tag", "h/a", "<head><BASE HREF=\"http://b.org/dir/\"></head>",
       "http://b.org/dir/"},
      {"single quotes", "h/a", "<base href='http://b.org/x y/'>", "http://b.org/x y/"},
      {"unquoted, ends at the bracket", "h/a", "<base href=http://b.org/x/>", "http://b.org/x/"},
      {"unquoted, ends at a blank", "h/a", "<base href=http://b.org/x/ target=_top>",
       "http://b.org/x/"},
      {"first href after the base tag", "h/a", "<base target=_top><a href=\"q/r.htm\">", "q/r.htm"},
      {"at most 100 characters", "h/a", "<base href=\"" + std::string(120, 'v') + "\">",
       std::string(100, 'v')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkRecorder recorder;
    Stream page = stream_of(c.page);
    // Starting at the end of the page proves that set_base_address rewinds before it looks for the
    // tag; otherwise the base tag rows would find nothing.
    std::fseek(page.get(), 0, SEEK_END);
    set_base_address(recorder, c.address, page.get());
    EXPECT_EQ(recorder.base_address, c.base);
    // The filter reads the same stream next, so it has to be back at the start whether or not a
    // tag was found.
    EXPECT_EQ(std::ftell(page.get()), 0);
  }
}

}  // namespace
}  // namespace plugin
