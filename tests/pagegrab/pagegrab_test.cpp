// pagegrab end to end: whole clipping tasks played on the built plug-in the way the host
// plays them: -p, params.in written from that form with the user's values, -s, the
// fetched pages put in place, -r0, the linked pages, -r1; then the exact bytes of
// status.out, clipout.tmp and link0000.tmp.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "tests/support/host_form.h"
#include "tests/support/plugin_task.h"

namespace {

using platform::to_text_mode;

// What the user enters in the form.
struct UserValues {
  std::string name = "Clipped Document";
  std::vector<std::string> addresses;
  // Both occurrence fields are zero-based positions in their dropdown lists: 0 is "First" or
  // "Next", 1 is "Second" or "Second Next".
  int start_occurrence = 0;
  std::string start_marker;
  int end_occurrence = 0;
  std::string end_marker;
  // One state per option box, in form order: box n sits at index n - 1. The defaults repeat the
  // states in the form template, with boxes 3, 4, 9, 10 and 13 on.
  std::vector<int> options = {0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1};
  int format = 0;
};

// Option box numbers as the form counts them (1 to 13).
enum Box {
  links_from_text = 1,
  skip_non_html = 4,
  clip_linked_pages = 5,
  links_only = 6,
  add_date = 7,
  add_time = 8,
  include_address = 9,
  convert_from_html = 13
};

// Works on its own copy, so with({}, ...) means the defaults plus the listed changes. Box numbers
// start at 1 and the vector at 0, hence the minus one: add_date, box 7, sets options[6].
UserValues with(UserValues values, std::initializer_list<std::pair<Box, int>> boxes) {
  for (auto [box, state] : boxes) values.options[box - 1] = state;
  return values;
}

// A plain object rather than a fixture: the tests are TEST, not TEST_F, so one test can create
// several tasks, each starting without the files of the one before.
class Task : public support::PluginTask {
 public:
  Task() : PluginTask(PROGRAM_PAGEGRAB) {}

  // params.in as the host writes it: the template's controls with the user's values, CR LF
  // line ends.
  void fill_in_form(const UserValues& values) {
    // The captions repeat those of the form template to the letter, including the spelling
    // "occurance". Three leading blanks are what tells the end marker's controls from the start
    // marker's, so they must stay.
    put("params.in", support::FilledForm(PROGRAM_PAGEGRAB)
                         .value("File Name on Palm", values.name)
                         .lines("Download URLs or Paths", values.addresses)
                         .numbers("Clip each page from the...", {values.start_occurrence})
                         .value("occurance of", values.start_marker)
                         .numbers("   until the...", {values.end_occurrence})
                         .value("   occurance of", values.end_marker)
                         .numbers("Options", values.options)
                         .numbers("Output Format", {values.format})
                         .params_in());
  }
};

// Five blanks and twenty 0x97 dashes.
const std::string generic_rule = "     " + std::string(20, '\x97') + "\r\n";
// The two heading openings differ in the order of ALIGN and STYLE. The output is compared byte for
// byte, so they can't be merged: this one opens a page title, the next one an h2 or the
// continuation of a long title.
const std::string title_heading = "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"";
const std::string heading = "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"";
// The label is the four-digit number of the link record, counted from 0000. Two links to the same
// address carry the same label, so both jump to one linked page.
std::string link(const std::string& text, const std::string& label) {
  return "<LINK STYLE=UNDERLINED INLINE TEXT=\"" + text + "\" START=CURRENT TAG=\"$LABEL" + label +
         "\" HEIGHT=9>";
}
// The label and the page number count differently: with one address in the form, that page is page
// 1, so label 0000 belongs to page 2 and label 0004 to page 6. The LABEL target must match the TAG
// written by link() for the jump to work.
std::string linked_page_heading(const std::string& label, const std::string& page,
                                const std::string& name) {
  return "\r\n\r\n<LABEL TARGET=\"$LABEL" + label + "\"><BOOKMARK NAME=\"" + name +
         "\"><HEADER TEXT=\"Page " + page + " - " + name + "\" ALIGN=CENTER>\r\n";
}

// The words of each line of a command script, as the host splits them.
std::vector<std::vector<std::string>> script_words(const std::string& script) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(platform::from_text_mode(script));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    lines.emplace_back();
    // Splits at white space and gives quotes no special meaning, so a quoted address with a blank
    // in it would count as two words.
    for (std::string word; words >> word;) lines.back().push_back(word);
  }
  return lines;
}

TEST(PagegrabProtocol, AnswersOfTheInformationModes) {
  // The banner and the text for -a are near twins: the banner has no version line, does not
  // mention text files and breaks its lines elsewhere. Each needs its own literal.
  const std::string banner =
      "Zoridezav Ivud Ozivedi Module\nPage clipper of the Quorvane desktop kit\n\n"
      "This module formats a specified web page or\nsection of a web page, converting it into a "
      "doc\n"
      "file for viewing on the Palm.\n";
  const std::string about =
      "Zoridezav Ivud Ozivedi Module\nVersion 2.12.00 May 16, 2006\nPage clipper of the Quorvane "
      "desktop kit\n\n"
      "This module formats a specified web page or\nsection of a web page or text file, "
      "converting\n"
      "it into a doc file for viewing on the Palm.\n";
  // The known modes answer through files and print nothing. The unknown switch and the empty one
  // do the reverse: banner on standard output, nothing in data.out or status.out.
  struct Case {
    std::string mode, data, status, out;
  } cases[] = {
      {"-n", "* Zoridezav Ivud Ozivedi", "DONE", ""},
      {"-a", to_text_mode(about), "DONE", ""},
      {"-e", "", "ERROR: Could not fetch requested page", ""},
      {"-x", "", "", banner},
      {"", "", "", banner},
  };
  for (const Case& c : cases) {
    // A new task for each mode, so an answer file left by one mode can't satisfy or spoil the
    // checks of the next.
    Task task;
    support::RunResult result = task.run(c.mode);
    EXPECT_EQ(result.out, c.out) << c.mode;
    EXPECT_EQ(task.file("data.out"), c.data) << c.mode;
    EXPECT_EQ(task.file("status.out"), c.status) << c.mode;
  }
}

TEST(PagegrabProtocol, FormTemplate) {
  Task task;
  task.run("-p");
  EXPECT_EQ(task.file("status.out"), "DONE");
  // The first number of each control counts the lines that follow up to and including its caption.
  // DROPDOWN 6 is five choices plus the caption, CHECKBOX 14 is thirteen boxes plus "Options",
  // RADIO 3 is two formats plus "Output Format". Adding a choice means raising that number too.
  EXPECT_EQ(
      task.file("data.out"),
      to_text_mode(
          "[ Unnamed Clipping Task ]\nUPDATE 3\npagegrab.exe\n"
          "http://www.quorvane.example/download/plugins/pagegrab.zip\nUpdate PageGrab Plug-in\n"
          "TEXT 2 200 32\nClipped Document\nFile Name on Palm\n"
          "TEXTAREA 2 300 50 10000\nhttp://[ insert URLs or file paths here on separate lines ]\n"
          "Download URLs or Paths\n"
          "DROPDOWN 6 0\nFirst\nSecond\nThird\nFourth\nFifth\nClip each page from the...\n"
          "TEXT 2 250 32\n\noccurance of\n"
          "DROPDOWN 6 0\nNext\nSecond Next\nThird Next\nFourth Next\nFifth Next\n   until the...\n"
          "TEXT 2 250 32\n\n   occurance of\n"
          "CHECKBOX 14 0 0 1 1 0 0 0 0 1 1 0 0 1\nInclude links from text\n"
          "Include links from images\nSkip off-domain links\nSkip non-html links\n"
          "Clip text from linked pages\nMake first page links-only\nAdd Date to Name\n"
          "Add Time to Name\nInclude URL in Page\nInclude Title in Page\nInclude start tag\n"
          "Include end tag\nConvert from HTML\nOptions\n"
          "RADIO 3 0\nPelagra\nGeneric Doc\nOutput Format\n"));
}

TEST(PagegrabTask, DefaultSinglePage) {
  Task task;
  UserValues values;
  values.name = "Garden Notes";
  values.addresses = {"http://garden.example/news/today.htm"};
  task.fill_in_form(values);
  task.run("-s");
  EXPECT_EQ(task.file("status.out"),
            "HTTP \"http://garden.example/news/today.htm\" clip0000.tmp -o\r\n"
            "MESSAGE Analyzing Page(s)...\r\nRETURN\r\n");
  // A title longer than 100 characters goes on in a further heading at the next blank.
  const std::string long_word(95, 'g');
  // "Garden " and the long word make 102 characters, so the 100th falls inside the word. The title
  // breaks at the blank after it, and "News" moves to the second heading.
  task.put("clip0000.tmp", "<html><head><title>Garden " + long_word +
                               " News</title></head><body><h2>Spring</h2>"
                               "<p>Sow peas &amp; beans.</p></body></html>");
  support::RunResult result = task.run("-r0");
  EXPECT_EQ(result.err, "Scanning title\nScanning body\n");
  // The address line comes first, as box 9 is on by default. The "&amp;" of the page comes out as
  // a plain "&".
  EXPECT_EQ(task.file("clipout.tmp"), "http://garden.example/news/today.htm\r\n" + title_heading +
                                          "Garden " + long_word + "\">\r\n" + heading +
                                          "News\">\r\n"
                                          "\r\n\r\n" +
                                          heading + "Spring\">\r\n\r\nSow peas & beans.");
  EXPECT_EQ(task.file("status.out"), "MAKEDOC clipout.tmp \"Garden Notes\" /t\r\nDONE\r\n");
  // Both link boxes are off by default, so no link list is written and the task ends after this
  // one pass.
  EXPECT_FALSE(task.has("link0000.tmp"));
}

TEST(PagegrabTask, SecondStartAndThirdNextEndMarkers) {
  Task task;
  UserValues values;
  values.addresses = {"http://garden.example/m.htm"};
  values.start_occurrence = 1;  // "Second"
  values.start_marker = "<p>";
  values.end_occurrence = 2;  // "Third Next"
  values.end_marker = "<hr";
  task.fill_in_form(values);
  task.run("-s");
  // The second "<p>" starts the clip just before "two". From there the third "<hr" is the one
  // after B, so the two earlier rules are kept and C and D are cut.
  task.put("clip0000.tmp", "<title>Markers</title><p>one<p>two<hr>A<hr>B<hr>C<hr>D");
  task.run("-r0");
  // Neither marker is in the output: the boxes that include the start and end tags are off. That
  // is also why no blank lines from the "<p>" come before "two".
  EXPECT_EQ(task.file("clipout.tmp"), "http://garden.example/m.htm\r\n" + title_heading +
                                          "Markers\">\r\ntwo\r\n<HRULE>A\r\n<HRULE>B");
  EXPECT_EQ(task.file("status.out"), "MAKEDOC clipout.tmp \"Clipped Document\" /t\r\nDONE\r\n");
}

TEST(PagegrabTask, GenericDocWithThreeAddresses) {
  Task task;
  UserValues values = with({}, {{add_date, 1}});
  values.name = "Three Pages";
  values.format = 1;
  // The empty line keeps its number: the addresses go to page files 0, 2 and 3.
  values.addresses = {"http://a.example/1.htm", "", "http://a.example/2.htm",
                      "http://a.example/3.htm"};
  task.fill_in_form(values);
  task.run("-s");
  EXPECT_EQ(task.file("status.out"),
            "HTTP \"http://a.example/1.htm\" clip0000.tmp -o\r\n"
            "HTTP \"http://a.example/2.htm\" clip0002.tmp -o\r\n"
            "HTTP \"http://a.example/3.htm\" clip0003.tmp -o\r\n"
            "MESSAGE Analyzing Page(s)...\r\nRETURN\r\n");
  task.put("clip0000.tmp", "<title>Page One</title><p>First body.");
  // No address owns page file 1, since its line in the form is empty. The text put here must not
  // turn up in the document, which shows that pages are read by line number and not by what lies
  // in the folder.
  task.put("clip0001.tmp", "<title>Left over</title><p>From an earlier task.");
  task.put("clip0002.tmp", "<title>Page Two</title><p>Second body.<hr><h3>Part</h3>end");
  // In the generic format a long title is broken over two lines. This one breaks at the blank
  // after "weekly", 22 characters in, while "Page One" and "Page Two" stay whole.
  task.put("clip0003.tmp", "<title>Harbour Gardens weekly spring notes</title><p>Third body.");
  task.run("-r0");
  // Each page closes with "<", two 0xBB bytes and ">", the last one included, so the mark is a
  // page end and not a separator between pages.
  EXPECT_EQ(task.file("clipout.tmp"),
            "http://a.example/1.htm\r\n\r\n\xBB\xBBPage One\r\n\r\n\r\nFirst body.<\xBB\xBB>"
            "http://a.example/2.htm\r\n\r\n\xBB\xBBPage Two\r\n\r\n\r\nSecond body.\r\n" +
                generic_rule +
                "Part\r\n\r\nend<\xBB\xBB>"
                "http://a.example/3.htm\r\n\r\n\xBB\xBBHarbour Gardens weekly\r\nspring notes\r\n"
                "\r\n\r\nThird body.<\xBB\xBB>");
  // The name and the date take 20 characters, so nothing is cut. The generic format has no /t on
  // the build line.
  EXPECT_EQ(task.file("status.out"), "MAKEDOC clipout.tmp \"Three Pages 12/20/26\"\r\nDONE\r\n");
}

TEST(PagegrabTask, TwoNewLinksAndARepeatedLinkAppendTwoPages) {
  Task task;
  UserValues values = with({}, {{links_from_text, 1}, {add_time, 1}});
  values.name = "Harbour Gardens Weekly Digest";  // 29 characters: the time is cut to "1"
  values.addresses = {"http://garden.example/news/today.htm"};
  task.fill_in_form(values);
  task.run("-s");
  // The first and third links name the same file. The second climbs out of /news/ with "..", so it
  // must resolve to /calendar/swap.htm.
  task.put("clip0000.tmp",
           "<title>Links</title><p>See <a href=\"rota.htm\">the rota</a> and "
           "<a href=\"../calendar/swap.htm\">the swap</a> or <a href=\"rota.htm\">rota again</a>.");
  task.run("-r0");
  const std::string first_pass = "http://garden.example/news/today.htm\r\n" + title_heading +
                                 "Links\">\r\n\r\n\r\nSee \n" + link("the rota", "0000") +
                                 " and \n" + link("the swap", "0001") + " or \n" +
                                 link("rota again", "0000") + ".";
  EXPECT_EQ(task.file("clipout.tmp"), first_pass);
  // With links to fetch, the first pass ends in RETURN instead of MAKEDOC: the host comes back
  // with -r1 once the pages are there. clip0000.tmp holds the first page, so link 0000 goes to
  // clip0001.tmp. The repeated link gets no fetch line.
  EXPECT_EQ(task.file("status.out"),
            "HTTP http://garden.example/news/rota.htm clip0001.tmp\r\n"
            "HTTP http://garden.example/calendar/swap.htm clip0002.tmp\r\nRETURN\r\n");
  // The repeat is recorded as DUPE, which keeps it in the list without a page of its own. The name
  // comes from the link as written and not always from the file: "../calendar/swap.htm" is named
  // "calendar".
  const std::string link_list =
      "LINK:http://garden.example/news/rota.htm\nNAME:rota\n"
      "LINK:http://garden.example/calendar/swap.htm\nNAME:calendar\n"
      "DUPE:http://garden.example/news/rota.htm\nNAME:rota\n";
  EXPECT_EQ(task.file("link0000.tmp"), link_list);

  task.put("clip0001.tmp", "<title>Rota</title><p>Saturday: Ann.");
  task.put("clip0002.tmp", "<title>Swap</title><p>Bring seeds.");
  support::RunResult result = task.run("-r1");
  // Two files are opened for three records, as the DUPE record is passed over.
  EXPECT_EQ(result.out, "Opened clip0001.tmp\nOpened clip0002.tmp\n");
  EXPECT_EQ(result.err, "Scanning title\nScanning title\n");
  // The second pass appends to the text of the first and leaves that text unchanged. Pages follow
  // in the order of their labels.
  EXPECT_EQ(task.file("clipout.tmp"), first_pass + linked_page_heading("0000", "2", "rota") +
                                          title_heading + "Rota\">\r\n\r\n\r\nSaturday: Ann." +
                                          linked_page_heading("0001", "3", "calendar") +
                                          title_heading + "Swap\">\r\n\r\n\r\nBring seeds.");
  // 29 characters, a blank and one digit of the time fill the 31 characters of a name. The build
  // line after -r1 has -t where the one after -r0 has /t.
  EXPECT_EQ(task.file("status.out"),
            "MAKEDOC clipout.tmp \"Harbour Gardens Weekly Digest 1\" -t\r\nDONE\r\n");
  EXPECT_EQ(task.file("link0000.tmp"), link_list);
}

TEST(PagegrabTask, LinksOnlyFirstPageInGenericDoc) {
  Task task;
  UserValues values = with({}, {{links_from_text, 1}, {links_only, 1}});
  values.name = "Contents";
  values.format = 1;
  values.addresses = {"http://garden.example/news/index.htm"};
  task.fill_in_form(values);
  task.run("-s");
  // In links-only mode the words around the links, "Read", "then" and "The end.", must vanish, and
  // so must the second link to one.htm.
  task.put("clip0000.tmp",
           "<title>Contents</title><p>Read <a href=\"one.htm\">part one</a> then "
           "<a href=\"two.htm\">part two</a> and <a href=\"one.htm\">one again</a>. The end.");
  task.run("-r0");
  // The literal is split before "Contents" because C is a hexadecimal digit: joined, it would be
  // read as part of the \xBB escape.
  const std::string first_pass =
      "http://garden.example/news/index.htm\r\n\r\n\xBB\xBB"
      "Contents\r\n"
      "\n[0: one]part one \n[1: two]part two \r\n\r\n";
  // The first pass leaves this end mark after the text. The document expected after -r1 has the
  // linked pages in its place, so the second pass must remove it before appending.
  EXPECT_EQ(task.file("clipout.tmp"), first_pass + "$$ENDOFFILE$$");
  EXPECT_EQ(task.file("status.out"),
            "HTTP http://garden.example/news/one.htm clip0001.tmp\r\n"
            "HTTP http://garden.example/news/two.htm clip0002.tmp\r\nRETURN\r\n");
  // No DUPE record here, unlike a page clipped with its text: in links-only mode the repeat leaves
  // no trace in the list either.
  EXPECT_EQ(task.file("link0000.tmp"),
            "LINK:http://garden.example/news/one.htm\nNAME:one\n"
            "LINK:http://garden.example/news/two.htm\nNAME:two\n");

  task.put("clip0001.tmp", "<title>Part One</title><p>It begins.");
  task.put("clip0002.tmp", "");  // the fetch gave nothing
  support::RunResult result = task.run("-r1");
  EXPECT_EQ(result.out, "Opened clip0001.tmp\n");
  // The empty page file still gets its heading, then "Page Unavailable" instead of a title and
  // body. It also has no "Opened" line in the output checked above.
  EXPECT_EQ(task.file("clipout.tmp"),
            first_pass +
                "\r\n\r\n\xBB\xBB one\r\n------ Page 2 - one\r\n\r\nPart One\r\n\r\n\r\nIt begins."
                "\r\n\r\n\xBB\xBB two\r\n------ Page 3 - two\r\nPage Unavailable<\xBB\xBB>");
  EXPECT_EQ(task.file("status.out"), "MAKEDOC clipout.tmp \"Contents\"\r\nDONE\r\n");
}

TEST(PagegrabTask, LinksOnlyPageWithoutLinksKeepsNoMarker) {
  Task task;
  UserValues values = with({}, {{links_from_text, 1}, {links_only, 1}});
  values.addresses = {"http://garden.example/news/index.htm"};
  task.fill_in_form(values);
  task.run("-s");
  task.put("clip0000.tmp", "<title>Quiet</title><p>No links here.");
  task.run("-r0");
  // The title stays, the body text is dropped, and there is nothing to list.
  EXPECT_EQ(task.file("clipout.tmp"),
            "http://garden.example/news/index.htm\r\n" + title_heading + "Quiet\">\r\n\r\n\r\n");
  // No link means no second pass, so the build line goes out at once instead of RETURN.
  EXPECT_EQ(task.file("status.out"), "MAKEDOC clipout.tmp \"Clipped Document\" /t\r\nDONE\r\n");
  EXPECT_EQ(task.file("link0000.tmp"), "");
}

TEST(PagegrabTask, AddressesResolvedAgainstABaseTagAndRefusedLinks) {
  Task task;
  // Turning box 4 off lets schedule.txt through. The mp3 file is refused even so, and the other
  // host is refused because box 3, which skips off-domain links, is still on.
  UserValues values = with({}, {{links_from_text, 1}, {skip_non_html, 0}});
  values.addresses = {"http://garden.example/news/today.htm"};
  task.fill_in_form(values);
  task.run("-s");
  // Relative links resolve against the BASE folder, not the page's own /news/: "may.htm" lands in
  // /archive/2006/, "/fair.htm" at the root, and "../../index.htm" climbs two folders to the root
  // as well. The "\t" in the Tab link is a real tab character. The last link would be 209
  // characters long once resolved.
  task.put("clip0000.tmp",
           "<html><head><title>Archive</title><BASE HREF=\"http://garden.example/archive/2006/\">"
           "</head><body>"
           "<a href=\"may.htm\">May</a> "
           "<a href=\"/fair.htm\">Fair</a> "
           "<a href=\"../../index.htm\">Top</a> "
           "<a href=\"schedule.txt\">Schedule</a> "
           "<a href=\"mailto:ed@garden.example\">Write</a> "
           "<a href=\"walk.mp3\">Walk</a> "
           "<a href=\"http://other.example/x.htm\">Elsewhere</a> "
           "<a href=\"spring show.htm\">Show</a> "
           "<a href=\"tab\there.htm\">Tab</a> "
           "<a href=\"" +
               std::string(170, 'x') +
               ".htm\">Long</a>"
               "</body></html>");
  task.run("-r0");
  // A refused link keeps its text but loses its tag and uses up no label. Show is the eighth link
  // on the page and still gets 0004, right after Schedule.
  const std::string first_pass =
      "http://garden.example/news/today.htm\r\n" + title_heading + "Archive\">\r\n" +
      link("May", "0000") + " \n" + link("Fair", "0001") + " \n" + link("Top", "0002") + " \n" +
      link("Schedule", "0003") + " Write Walk Elsewhere \n" + link("Show", "0004") + " Tab Long";
  EXPECT_EQ(task.file("clipout.tmp"), first_pass);
  // The blank in "spring show.htm" becomes %20 in the address, while the name shown to the reader
  // keeps it.
  EXPECT_EQ(task.file("link0000.tmp"),
            "LINK:http://garden.example/archive/2006/may.htm\nNAME:may\n"
            "LINK:http://garden.example/fair.htm\nNAME:fair\n"
            "LINK:http://garden.example/index.htm\nNAME:index\n"
            "LINK:http://garden.example/archive/2006/schedule.txt\nNAME:schedule\n"
            "LINK:http://garden.example/archive/2006/spring%20show.htm\nNAME:spring show\n");
  const std::string script = task.file("status.out");
  EXPECT_EQ(script,
            "HTTP http://garden.example/archive/2006/may.htm clip0001.tmp\r\n"
            "HTTP http://garden.example/fair.htm clip0002.tmp\r\n"
            "HTTP http://garden.example/index.htm clip0003.tmp\r\n"
            "HTTP http://garden.example/archive/2006/schedule.txt clip0004.tmp\r\n"
            "HTTP http://garden.example/archive/2006/spring%20show.htm clip0005.tmp\r\n"
            "RETURN\r\n");
  // The host splits each line at blanks: a fetch line is always three words.
  for (const auto& words : script_words(script)) {
    // front() needs at least one word in each line, which holds for the script expected above.
    if (words.front() == "HTTP") {
      EXPECT_EQ(words.size(), 3u);
    }
  }

  // No linked page arrived: each record gets its heading and nothing more.
  task.run("-r1");
  // Headings follow one another with nothing between them, and the page numbers run from 2 to 6
  // for labels 0000 to 0004.
  EXPECT_EQ(task.file("clipout.tmp"), first_pass + linked_page_heading("0000", "2", "may") +
                                          linked_page_heading("0001", "3", "fair") +
                                          linked_page_heading("0002", "4", "index") +
                                          linked_page_heading("0003", "5", "schedule") +
                                          linked_page_heading("0004", "6", "spring show"));
  EXPECT_EQ(task.file("status.out"), "MAKEDOC clipout.tmp \"Clipped Document\" -t\r\nDONE\r\n");
}

TEST(PagegrabTask, HttpsPageKeepsItsSchemeAndHost) {
  Task task;
  UserValues values = with({}, {{links_from_text, 1}, {include_address, 0}});
  values.addresses = {"https://garden.example/news/today.htm"};
  task.fill_in_form(values);
  task.run("-s");
  // The last two links test the host comparison. An upper-case scheme still counts as the same
  // site, but garden.example.net does not, although it begins with the page's own host name.
  task.put("clip0000.tmp",
           "<a href=\"rota.htm\">R</a> <a href=\"/fair.htm\">F</a> <a "
           "href=\"HTTPS://garden.example/x.htm\">X</a> "
           "<a href=\"https://garden.example.net/y.htm\">Y</a>");
  task.run("-r0");
  // The page has no title and the address box is off, so the output starts with the first link. Y
  // is left as bare text.
  EXPECT_EQ(task.file("clipout.tmp"),
            link("R", "0000") + " \n" + link("F", "0001") + " \n" + link("X", "0002") + " Y");
  // An accepted absolute address is stored as written, capitals included. Its name is taken from
  // the host, "garden.example", and not from "x.htm".
  EXPECT_EQ(task.file("link0000.tmp"),
            "LINK:https://garden.example/news/rota.htm\nNAME:rota\n"
            "LINK:https://garden.example/fair.htm\nNAME:fair\n"
            "LINK:HTTPS://garden.example/x.htm\nNAME:garden.example\n");
  EXPECT_EQ(task.file("status.out"),
            "HTTP https://garden.example/news/rota.htm clip0001.tmp\r\n"
            "HTTP https://garden.example/fair.htm clip0002.tmp\r\n"
            "HTTP HTTPS://garden.example/x.htm clip0003.tmp\r\nRETURN\r\n");
}

TEST(PagegrabTask, ListAddressWithABlankGivesOneWordFetches) {
  Task task;
  UserValues values = with({}, {{links_from_text, 1}});
  values.addresses = {"http://garden.example/my pages/today.htm"};
  task.fill_in_form(values);
  task.run("-s");
  // An address from the form goes out in quotes with its blank untouched.
  EXPECT_EQ(task.file("status.out"),
            "HTTP \"http://garden.example/my pages/today.htm\" clip0000.tmp -o\r\n"
            "MESSAGE Analyzing Page(s)...\r\nRETURN\r\n");
  task.put("clip0000.tmp", "<p><a href=\"next.htm\">Next</a>");
  task.run("-r0");
  // Fetch lines for links have no quotes, so the blank inherited from the page's folder has to be
  // written as %20 to keep the address one word.
  EXPECT_EQ(task.file("status.out"),
            "HTTP http://garden.example/my%20pages/next.htm clip0001.tmp\r\nRETURN\r\n");
  EXPECT_EQ(task.file("link0000.tmp"),
            "LINK:http://garden.example/my%20pages/next.htm\nNAME:next\n");
}

TEST(PagegrabTask, ConvertFromHtmlOffCopiesThePageUnchanged) {
  Task task;
  UserValues values = with({}, {{convert_from_html, 0}});
  values.addresses = {"/home/user/notes.txt"};
  task.fill_in_form(values);
  task.run("-s");
  // The bytes include a zero and values that are not valid UTF-8, to catch any step that treats
  // the page as a C string or decodes it.
  static const char bytes[] = "<p>caf\xE9 \xFF\xFE\0 end</p>\r\n\xFF";
  // The length is given because building from the pointer alone would stop at the embedded zero.
  // Minus one leaves out the terminator the compiler adds.
  const std::string page(bytes, sizeof bytes - 1);
  task.put("clip0000.tmp", page);
  support::RunResult result = task.run("-r0");
  // No scanning messages: with conversion off the page is not searched for a title or a body.
  EXPECT_EQ(result.err, "");
  // The address line is still written first, as it depends on box 9 and not on the conversion.
  EXPECT_EQ(task.file("clipout.tmp"), "/home/user/notes.txt\r\n" + page);
  EXPECT_EQ(task.file("status.out"), "MAKEDOC clipout.tmp \"Clipped Document\" /t\r\nDONE\r\n");
}

TEST(PagegrabTask, ClipTextFromLinkedPagesDecidesWhetherTheMarkersApplyToThem) {
  struct Case {
    int clip_linked;
    // With the box on, the linked page is cut at the markers and "kept " remains, with the blank
    // before "End.". With it off the whole body comes through, marker texts included.
    std::string linked_body;
  } cases[] = {
      {1, "kept "},
      {0, "x Start:kept End. dropped"},
  };
  for (const Case& c : cases) {
    Task task;
    UserValues values =
        with({}, {{links_from_text, 1}, {clip_linked_pages, c.clip_linked}, {include_address, 0}});
    values.addresses = {"http://garden.example/news/today.htm"};
    values.start_marker = "Start:";
    values.end_marker = "End.";
    task.fill_in_form(values);
    task.run("-s");
    // The title stands before the start marker and is still expected in the output, so it is found
    // apart from the clipped range. Of the body, the link and the blank before "End." remain.
    task.put("clip0000.tmp", "<title>T</title>skip Start:<a href=\"a.htm\">A</a> End. tail");
    task.run("-r0");
    const std::string first_pass = title_heading + "T\">\r\n" + link("A", "0000") + " ";
    EXPECT_EQ(task.file("clipout.tmp"), first_pass);
    EXPECT_EQ(task.file("status.out"),
              "HTTP http://garden.example/news/a.htm clip0001.tmp\r\nRETURN\r\n");
    // The same markers appear here, so the two settings of the box give different results from
    // identical input.
    task.put("clip0001.tmp", "<title>A</title>x Start:kept End. dropped");
    task.run("-r1");
    EXPECT_EQ(task.file("clipout.tmp"), first_pass + linked_page_heading("0000", "2", "a") +
                                            title_heading + "A\">\r\n" + c.linked_body)
        << c.clip_linked;
  }
}

TEST(PagegrabTask, RunsWithoutTheirFilesUseTheDefaults) {
  Task task;  // no params.in, no pages, no collected text
  task.run("-s");
  // Without a form there are no addresses, hence no fetch lines, but the host is still told to
  // return.
  EXPECT_EQ(task.file("status.out"), "MESSAGE Analyzing Page(s)...\r\nRETURN\r\n");
  task.run("-r0");
  EXPECT_EQ(task.file("clipout.tmp"), "");
  // "Clipped Page" is the name used when there is no form. It differs from the form's own default,
  // "Clipped Document", so the test can tell which of the two was taken.
  EXPECT_EQ(task.file("status.out"), "MAKEDOC clipout.tmp \"Clipped Page\" /t\r\nDONE\r\n");
  // A second task is needed because -r0 has already run in the first, and -r1 must be seen with
  // nothing collected before it.
  Task second;
  second.run("-r1");
  // With no link list and no text, -r1 creates no document, yet the build line is still written.
  EXPECT_FALSE(second.has("clipout.tmp"));
  EXPECT_EQ(second.file("status.out"), "MAKEDOC clipout.tmp \"Clipped Page\" -t\r\nDONE\r\n");
}

}  // namespace
