// Whole tasks of the kit's plug-ins through cliphost against a local page server, each
// ending in a database read back; and the refusals a task can meet on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/textfile.h"
#include "tests/host/database_file.h"
#include "tests/host/host_fixture.h"
#include "tests/host/page_server.h"

namespace host_test {
namespace {

// Runs cliphost as a separate program on the plug-ins' tasks and compares its exit status, its
// output streams and the files it leaves with exact expectations. run_task places a run's work and
// out folders inside the test's TempDir, and where pages come over HTTP a PageServer on this
// machine supplies them, so both objects have to live as long as the run and its checks. Finished
// databases are read back through read_database, and many are also compared byte for byte with
// what textpress or foliopress makes of the same work file, by way of built_by_program. The
// refusal tests at the end expect status 1 and the full error text.
struct TaskRun {
  support::RunResult result;
  std::string work, out;
};

// The returned work and out are only paths inside dir, so dir must outlive the checks that read
// them. cliphost is started in dir, which lets a setting name page.html or clip.task without a
// folder. The words in extra follow --work and --out, so a caller passes just its own options.
TaskRun run_task(const support::TempDir& dir, const std::string& plugin,
                 std::vector<std::string> extra) {
  TaskRun run{{}, dir.file("work"), dir.file("out")};
  std::vector<std::string> arguments = {"run", plugin, "--work", run.work, "--out", run.out};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  run.result = run_cliphost(arguments, dir.path());
  return run;
}

// What the builder program makes of the same input with the same arguments.
std::string built_by_program(const std::string& program, const std::string& input,
                             const std::vector<std::string>& tail) {
  // The builder gets a folder of its own and a copy of the input, so its output cannot mix with
  // the task's work folder that is still being checked.
  support::TempDir build;
  support::write_file(build.file("input.tmp"), support::read_file(input));
  // Both file names are relative and resolve because the program is started in build. The tail
  // supplies what comes after them: {"Garden Notes", "-t"} gives the four arguments input.tmp,
  // built.pdb, Garden Notes and -t.
  std::vector<std::string> arguments = {"input.tmp", "built.pdb"};
  arguments.insert(arguments.end(), tail.begin(), tail.end());
  support::RunOptions options;
  options.directory = build.path();
  support::run_program(program, arguments, options);
  // The bytes are copied into the result before build is destroyed, so the caller needs nothing
  // from that folder.
  return support::read_file(build.file("built.pdb"));
}

// Two relative links and one to another host, so that one page shows both the links that are
// followed and the link that is skipped. The expected log takes this string's size, but the
// expected document text repeats its words and must change with them.
const std::string index_page =
    "<html><head><title>Garden Index</title></head><body>\n"
    "<p>Our <a href=\"a.htm\">first story</a> and <a href=\"b.htm\">second story</a>.</p>\n"
    "<p>Elsewhere: <a href=\"http://other.example/c.htm\">other site</a>.</p>\n"
    "</body></html>\n";

// Keyed by path, with the body first, then the status and the redirect target where they matter.
// /old.html answers 302 and leads to /index.html. There is no entry for /missing.html, which the
// failed-fetch test relies on to get its 404. The bodies of a.htm and b.htm are 83 and 81 bytes
// long, and the pagegrab log spells out those sizes, so an edit here has to be carried over there.
std::map<std::string, Page> garden_pages() {
  return {
      {"/index.html", {index_page}},
      {"/old.html", {"moved", 302, "/index.html"}},
      {"/a.htm",
       {"<html><head><title>Story A</title></head><body><p>Peas and beans.</p></body></html>"}},
      {"/b.htm",
       {"<html><head><title>Story B</title></head><body><p>Lettuce rows.</p></body></html>"}},
  };
}

TEST(PluginTasks, PagegrabFollowsLinksInASecondFetchRound) {
  support::TempDir dir;
  PageServer server(garden_pages());
  // Through a redirect, to see it followed.
  std::string address = server.address("/old.html");
  // Three settings are given and the rest keep the form's defaults. The params.in check below
  // shows the outcome: the CHECKBOX values 1 0 1 1 ... pair up in order with the thirteen labels
  // under them, so links from text are on, links from images are off, and off-domain and non-html
  // links are skipped.
  TaskRun run = run_task(dir, "pagegrab",
                         {"--set", "Download URLs or Paths=" + address, "--set",
                          "Include links from text=1", "--set", "File Name on Palm=Garden Notes"});
  EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
  // The blank in the database name becomes an underscore in the file name, while the name stored
  // inside the database keeps its blank.
  std::string database_path = run.out + "/Garden_Notes.pdb";
  EXPECT_EQ(run.result.out, database_path + "\n");
  // The log fixes the order of the steps: -s comes before the first page is analyzed, the two
  // linked pages are fetched between -r0 and -r1, and the database is built after -r1. The first
  // fetch is listed under the address the user gave, /old.html, but with the size of the index
  // page the redirect led to.
  EXPECT_EQ(run.result.err,
            "Starting pagegrab -s\n"
            "Fetching " +
                address + " into clip0000.tmp: " + std::to_string(index_page.size()) +
                " bytes\n"
                "Analyzing Page(s)...\n"
                "Starting pagegrab -r0\n"
                "Fetching " +
                server.address("/a.htm") +
                " into clip0001.tmp: 83 bytes\n"
                "Fetching " +
                server.address("/b.htm") +
                " into clip0002.tmp: 81 bytes\n"
                "Starting pagegrab -r1\n"
                "Building doc database \"Garden Notes\" from clipout.tmp\n"
                "Wrote " +
                database_path +
                "\n"
                "Done.\n");
  // The linked pages are fetched together: each once, in either order.
  std::vector<std::string> requests = server.requests();
  // Only the part after the first two requests is sorted, so the redirect must still come before
  // its target. The min keeps the start iterator inside the vector when fewer than two requests
  // arrived; the comparison below then fails with a readable difference instead of the sort
  // running past the end.
  std::sort(requests.begin() + std::min<std::size_t>(2, requests.size()), requests.end());
  EXPECT_EQ(requests, (std::vector<std::string>{"/old.html", "/index.html", "/a.htm", "/b.htm"}));
  // params.in: the form with the user's values, as text on disk.
  EXPECT_EQ(
      support::read_file(run.work + "/params.in"),
      on_disk("[ Unnamed Clipping Task ]\n"
              "UPDATE 3\npagegrab.exe\nhttp://www.quorvane.example/download/plugins/pagegrab.zip\n"
              "Update PageGrab Plug-in\n"
              "TEXT 2 200 32\nGarden Notes\nFile Name on Palm\n"
              "TEXTAREA 2 300 50 10000\n" +
              address +
              "\nDownload URLs or Paths\n"
              "DROPDOWN 6 0\nFirst\nSecond\nThird\nFourth\nFifth\nClip each page from the...\n"
              "TEXT 2 250 32\n\noccurance of\n"
              "DROPDOWN 6 0\nNext\nSecond Next\nThird Next\nFourth Next\nFifth Next\n"
              "   until the...\n"
              "TEXT 2 250 32\n\n   occurance of\n"
              "CHECKBOX 14 1 0 1 1 0 0 0 0 1 1 0 0 1\n"
              "Include links from text\nInclude links from images\nSkip off-domain links\n"
              "Skip non-html links\nClip text from linked pages\nMake first page links-only\n"
              "Add Date to Name\nAdd Time to Name\nInclude URL in Page\nInclude Title in Page\n"
              "Include start tag\nInclude end tag\nConvert from HTML\nOptions\n"
              "RADIO 3 0\nPelagra\nGeneric Doc\nOutput Format\n"));

  // Several of the form's values can be seen again in the text expected below. Include URL in Page
  // puts the address on the first line, and Include Title in Page gives the HEADER lines. The link
  // to a.htm carries the tag $LABEL0000, which the LABEL before page 2 repeats, and b.htm does the
  // same with $LABEL0001. The link to other.example leaves just its words, "other site", with no
  // LINK.
  DatabaseFile database = read_database(database_path);
  // Stops the test here, since the name, type and text of a database that could not be read would
  // only add misleading failures.
  ASSERT_TRUE(database.readable);
  EXPECT_EQ(database.name, "Garden Notes");
  EXPECT_EQ(database.type, "TEXt");
  EXPECT_EQ(database.creator, "PlGr");
  EXPECT_EQ(
      doc_text(database),
      address +
          "\n"
          "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Garden Index\">\n"
          " \n\nOur \n"
          "<LINK STYLE=UNDERLINED INLINE TEXT=\"first story\" START=CURRENT TAG=\"$LABEL0000\" "
          "HEIGHT=9> and \n"
          "<LINK STYLE=UNDERLINED INLINE TEXT=\"second story\" START=CURRENT TAG=\"$LABEL0001\" "
          "HEIGHT=9>. \n\n"
          "Elsewhere: other site. \n\n"
          "<LABEL TARGET=\"$LABEL0000\"><BOOKMARK NAME=\"a\"><HEADER TEXT=\"Page 2 - a\" "
          "ALIGN=CENTER>\n"
          "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Story A\">\n\n\nPeas and beans.\n\n"
          "<LABEL TARGET=\"$LABEL0001\"><BOOKMARK NAME=\"b\"><HEADER TEXT=\"Page 3 - b\" "
          "ALIGN=CENTER>\n"
          "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Story B\">\n\n\nLettuce rows.");
  // clipout.tmp is on disk in text form, so it goes through from_text_mode before it is compared
  // with the text stored in the database.
  EXPECT_EQ(doc_text(database),
            platform::from_text_mode(support::read_file(run.work + "/clipout.tmp")));
  // The same bytes textpress writes for the MAKEDOC line's arguments.
  EXPECT_EQ(support::read_file(database_path),
            built_by_program(PROGRAM_TEXTPRESS, run.work + "/clipout.tmp", {"Garden Notes", "-t"}));
}

// A folio database made by a task: what foliopress builds from the same script and name.
void expect_folio_built_like_foliopress(const std::string& database_path, const std::string& script,
                                        const std::string& name) {
  // The fields are checked before the bytes, so that a wrong name or type is reported as such and
  // not just as two differing files. The ASSERT leaves only this helper; the calling test goes on
  // after it.
  DatabaseFile database = read_database(database_path);
  ASSERT_TRUE(database.readable);
  EXPECT_EQ(database.name, name);
  EXPECT_EQ(database.type, "Info");
  EXPECT_EQ(database.creator, "SkRt");
  EXPECT_FALSE(database.records.empty());
  // The script is the work file the plug-in left behind, and name is the single argument after the
  // two file names, so name has to be the database name exactly, blanks included.
  EXPECT_EQ(support::read_file(database_path),
            built_by_program(PROGRAM_FOLIOPRESS, script, {name}));
}

TEST(PluginTasks, TickerclipBuildsAFolioDatabase) {
  support::TempDir dir;
  // The key is the path without its query. The full request target, query included, is checked
  // through server.requests() further down.
  PageServer server(
      {{"/q/cq", Page{"<html><body><table><tr><td class=\"yfnc_modtitle1\">Quotes</td></tr>"
                      "<tr><td>MSFT</td><td>27.15</td></tr><tr><td>IBM</td><td>81.90</td></tr>"
                      "</table><p>Download to Spreadsheet</p></body></html>"}}});
  // The settings hold no address, because the plug-in supplies its own. In --connect-to the host
  // and port to match are left empty before the second colon, so whatever host the plug-in names,
  // the connection goes to the local port.
  TaskRun run =
      run_task(dir, "tickerclip",
               {"--set", "Ticker Symbols=MSFT, IBM", "--set", "Output Format=Skerrit Folio",
                "--connect-to", "::127.0.0.1:" + std::to_string(server.port())});
  EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
  std::string database_path = run.out + "/Stock_Quotes.pdb";
  EXPECT_EQ(run.result.out, database_path + "\n");
  // The comma and the blank in "MSFT, IBM" each turn into a plus sign, hence the two between the
  // symbols. Comparing the whole list also proves that a single request was made.
  ASSERT_EQ(server.requests(), std::vector<std::string>{"/q/cq?s=MSFT++IBM&d=v1"});
  expect_folio_built_like_foliopress(database_path, run.work + "/foolout.tmp", "Stock Quotes");
}

TEST(PluginTasks, TableclipBuildsAFolioTable) {
  support::TempDir dir;
  // The page is served as text/csv, not HTML. Its three lines are 12, 12 and 11 bytes long with
  // their line ends, which makes the 35 bytes in the expected log.
  PageServer server(
      {{"/prices.csv", Page{"Fruit,Price\nApples,1.20\nPears,0.95\n", 200, "", "text/csv"}}});
  TaskRun run = run_task(dir, "tableclip",
                         {"--set", "CSV File Location (or URL)=" + server.address("/prices.csv"),
                          "--set", "Palm File Name=Fruit Prices"});
  EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
  std::string database_path = run.out + "/Fruit_Prices.pdb";
  // A single round is enough here: no fetch follows -r0, and the build comes directly after it.
  EXPECT_EQ(run.result.err,
            "Starting tableclip -s\n"
            "Fetching " +
                server.address("/prices.csv") +
                " into csvin.tmp: 35 bytes\n"
                "Analyzing file...\n"
                "Starting tableclip -r0\n"
                "Building folio database \"Fruit Prices\" from csvout.tmp\n"
                "Wrote " +
                database_path +
                "\n"
                "Done.\n");
  expect_folio_built_like_foliopress(database_path, run.work + "/csvout.tmp", "Fruit Prices");
}

// Without --work the task runs in a folder under TMPDIR, which the builders enter: a
// relative TMPDIR must still give the database.
TEST(PluginTasks, ARelativeTemporaryFolderStillBuilds) {
  // run_task is not used because it always passes --work, and this test is about the folder chosen
  // without it.
  support::TempDir dir;
  // TMPDIR is given as the bare word scratch, which is right only as seen from dir. The folder has
  // to exist before cliphost starts there.
  std::filesystem::create_directories(dir.file("scratch"));
  support::write_file(dir.file("prices.csv"), "Fruit,Price\nApples,1.20\n");
  support::RunOptions options;
  options.directory = dir.path();
  options.environment = {{"TMPDIR", "scratch"}};
  support::RunResult result = support::run_program(
      PROGRAM_CLIPHOST,
      {"run", "tableclip", "--out", "out", "--set", "CSV File Location (or URL)=prices.csv"},
      options);
  // --out was given as the relative word out, yet the path printed is expected in full. No Palm
  // File Name is set either, so the database takes the default name Spreadsheet.
  std::string database_path = dir.file("out") + "/Spreadsheet.pdb";
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, database_path + "\n");
  EXPECT_EQ(result.err,
            "Starting tableclip -s\n"
            "Fetching prices.csv into csvin.tmp: 24 bytes\n"
            "Analyzing file...\n"
            "Starting tableclip -r0\n"
            "Building folio database \"Spreadsheet\" from csvout.tmp\n"
            "Wrote " +
                database_path +
                "\n"
                "Done.\n");
  EXPECT_EQ(read_database(database_path).name, "Spreadsheet");
  // The work folder made under scratch must be gone once the task has ended, so nothing may be
  // left below it.
  EXPECT_EQ(files_below(dir.file("scratch")), std::vector<std::string>{});
}

// A small doc database made by textpress, to travel in an archive.
std::string small_database(const std::string& text) {
  // The text passes through in.txt in a folder that lasts only for this call, and the finished
  // database is returned as bytes. Its inner name is Guide whatever file name it is given later,
  // which lets the archive test tell the two names apart.
  support::TempDir build;
  support::write_file(build.file("in.txt"), text);
  support::RunOptions options;
  options.directory = build.path();
  support::run_program(PROGRAM_TEXTPRESS, {"in.txt", "out.pdb", "Guide"}, options);
  return support::read_file(build.file("out.pdb"));
}

TEST(PluginTasks, FetchinstUnpacksAnArchiveAndQueuesItsHandheldFiles) {
  support::TempDir dir;
  std::string guide = small_database("How to read the guide.\n");
  // The last three bytes are not printable text, so a copy step that treated the file as text
  // would show up in the comparison at the end.
  const std::string reader = "reader application bytes \x01\x02\xFF";
  // Two entries have endings for the handheld and one does not. All three are unpacked, but only
  // guide.pdb and reader.prc may be queued.
  write_zip(dir.file("bundle.zip"),
            {{"guide.pdb", guide}, {"reader.prc", reader}, {"readme.txt", "not for the handheld"}});
  PageServer server({{"/bundle.zip", Page{support::read_file(dir.file("bundle.zip")), 200, "",
                                          "application/zip"}}});
  TaskRun run = run_task(dir, "fetchinst",
                         {"--set", "URL/Path to prc, pdb, or Zip=" + server.address("/bundle.zip"),
                          "--set", "File to get in Zip (blank for all)="});
  EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
  EXPECT_EQ(run.result.out, run.out + "/guide.pdb\n" + run.out + "/reader.prc\n");
  // The size of the archive is read from the file instead of being written out, since it depends
  // on how write_zip packs the entries.
  EXPECT_EQ(run.result.err,
            "Starting fetchinst -s\n"
            "Fetching " +
                server.address("/bundle.zip") + " into downin.tmp: " +
                std::to_string(support::read_file(dir.file("bundle.zip")).size()) +
                " bytes\n"
                "Processing File...\n"
                "Unpacked 3 files from downin.tmp into ziptmp\n"
                "Queued " +
                run.out +
                "/guide.pdb\n"
                "Queued " +
                run.out +
                "/reader.prc\n"
                "Done.\n");
  // The listing proves that readme.txt did not reach the out folder, which the two queued lines
  // alone would not show.
  EXPECT_EQ(files_below(run.out), (std::vector<std::string>{"guide.pdb", "reader.prc"}));
  EXPECT_EQ(support::read_file(run.out + "/reader.prc"), reader);
  DatabaseFile database = read_database(run.out + "/guide.pdb");
  ASSERT_TRUE(database.readable);
  EXPECT_EQ(database.name, "Guide");
  EXPECT_EQ(doc_text(database), "How to read the guide.\n");
}

TEST(PluginTasks, FetchinstQueuesASingleFileUnderItsOwnName) {
  support::TempDir dir;
  std::string guide = small_database("One file.\n");
  PageServer server({{"/files/guide.pdb", Page{guide, 200, "", "application/octet-stream"}}});
  // The query ?version=2 belongs to the request and not to the file name: the server still finds
  // /files/guide.pdb, and the queued file must be called guide.pdb.
  TaskRun run = run_task(
      dir, "fetchinst",
      {"--set", "URL/Path to prc, pdb, or Zip=" + server.address("/files/guide.pdb?version=2")});
  EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
  EXPECT_EQ(run.result.out, run.out + "/guide.pdb\n");
  // A file that is not an archive is passed on unchanged, byte for byte.
  EXPECT_EQ(support::read_file(run.out + "/guide.pdb"), guide);
}

TEST(PluginTasks, ASavedTaskRunsAgain) {
  support::TempDir dir;
  support::write_file(dir.file("page.html"),
                      "<html><head><title>Kept</title></head><body>Saved text.</body></html>");
  // Both page.html and clip.task are relative and so lie in dir, the folder run_task starts
  // cliphost in.
  TaskRun first = run_task(dir, "pagegrab",
                           {"--set", "Download URLs or Paths=page.html", "--set",
                            "Output Format=Generic Doc", "--save-task", "clip.task"});
  ASSERT_EQ(first.result.exit_status, 0) << first.result.err;
  // The saved task is the same text as the form handed to the plug-in, with the user's values
  // already filled in.
  EXPECT_EQ(support::read_file(dir.file("clip.task")),
            support::read_file(first.work + "/params.in"));
  std::string database = support::read_file(first.out + "/Clipped_Document.pdb");
  // Both runs use the same dir and therefore the same out folder. Without this removal the first
  // run's database could pass for the second's.
  std::filesystem::remove_all(first.out);
  // No --set is given, so the page and the output format can come only from the saved task.
  TaskRun second = run_task(dir, "pagegrab", {"--task", "clip.task"});
  ASSERT_EQ(second.result.exit_status, 0) << second.result.err;
  EXPECT_EQ(support::read_file(second.out + "/Clipped_Document.pdb"), database);
  DatabaseFile read = read_database(second.out + "/Clipped_Document.pdb");
  // REAd is what Generic Doc gives, where pagegrab's default format gives PlGr. This shows that
  // the saved choice was used and not the default.
  EXPECT_EQ(read.creator, "REAd");
}

// The site clippers fetch from their services' fixed hosts; --connect-to sends every
// connection to the local server instead.
TEST(PluginTasks, SiteClippersBuildDocDatabasesFromTheirServicesPages) {
  struct Case {
    const char* plugin;
    std::vector<std::string> settings;
    std::string request;    // the request target the plug-in's address gives
    const char* work_file;  // what the plug-in hands to MAKEDOC
    std::string name;       // the database name
  };
  // The route case covers the encoding of form values: in "12 Main St & 1st Ave" the blanks become
  // plus signs and the ampersand becomes %26, so it cannot be taken for the start of the next
  // parameter. The weather case carries its zip code into both the request and the database name.
  const Case cases[] = {
      {"routeclip",
       {"Start Address=12 Main St & 1st Ave", "Start City=Springfield", "Start State=IL",
        "Start Zip=62701", "End Address=1 Lake Rd", "End City=Chicago", "End State=IL",
        "End Zip=60601"},
       "/directions/main.adp?go=1&1y=US&1a=12+Main+St+%26+1st+Ave&1c=Springfield&1s=IL&1z=62701"
       "&2y=US&2a=1+Lake+Rd&2c=Chicago&2s=IL&2z=60601",
       "driveout.tmp",
       "Driving Directions"},
      {"skyclip",
       {"5-Digit Zip Code=10001"},
       "/outlook/homeandgarden/home/local/10001",
       "wthrout.tmp",
       "Weather for 10001"},
      {"catalogclip",
       {},
       "/index.cfm?fuseaction=software.newupdated",
       "gearout.tmp",
       "New on PalmGear"},
      {"newsclip", {}, "/softhome.htm", "quorout.tmp", "Quorvane News"},
  };
  for (const Case& c : cases) {
    support::TempDir dir;
    // The server is keyed by the path alone, so the query is cut off. For a request without a
    // question mark find returns npos, and substr then keeps the whole string.
    PageServer server({{c.request.substr(0, c.request.find('?')),
                        Page{"<html><head><title>Service Page</title></head><body><p>Today's "
                             "text.</p></body></html>"}}});
    std::vector<std::string> extra = {"--connect-to",
                                      "::127.0.0.1:" + std::to_string(server.port())};
    // Each setting needs a --set of its own in front of it; a plug-in with no settings adds
    // nothing here.
    for (const std::string& setting : c.settings) extra.insert(extra.end(), {"--set", setting});
    TaskRun run = run_task(dir, c.plugin, extra);
    EXPECT_EQ(run.result.exit_status, 0) << c.plugin << ": " << run.result.err;
    EXPECT_EQ(server.requests(), std::vector<std::string>{c.request}) << c.plugin;
    // Repeats the naming rule for output files: "Weather for 10001" is looked for as
    // Weather_for_10001.pdb, while the inner name below keeps its blanks.
    std::string file_name = c.name;
    for (char& character : file_name)
      if (character == ' ') character = '_';
    std::string database_path = run.out + "/" + file_name + ".pdb";
    EXPECT_EQ(run.result.out, database_path + "\n") << c.plugin;
    DatabaseFile database = read_database(database_path);
    // An unreadable database ends the whole test, so the cases after it are not run.
    ASSERT_TRUE(database.readable) << c.plugin;
    EXPECT_EQ(database.name, c.name);
    EXPECT_EQ(database.creator, "PlGr") << c.plugin;
    EXPECT_EQ(doc_text(database),
              platform::from_text_mode(support::read_file(run.work + "/" + c.work_file)))
        << c.plugin;
    // The switch is written /t here and -t in the pagegrab test; in both the bytes have to match.
    EXPECT_EQ(support::read_file(database_path),
              built_by_program(PROGRAM_TEXTPRESS, run.work + "/" + c.work_file, {c.name, "/t"}))
        << c.plugin;
  }
}

TEST(TaskRefusals, AFailedFetchShowsThePluginsErrorLine) {
  support::TempDir dir;
  PageServer server(garden_pages());
  std::string address = server.address("/missing.html");
  TaskRun run = run_task(dir, "pagegrab", {"--set", "Download URLs or Paths=" + address});
  EXPECT_EQ(run.result.exit_status, 1);
  EXPECT_EQ(run.result.out, "");
  // Two lines report the failure: cliphost gives the cause with the 404, and the plug-in's own
  // line follows after its name and a colon.
  EXPECT_EQ(run.result.err,
            "Starting pagegrab -s\n"
            "Fetching " +
                address +
                " into clip0000.tmp: failed\n"
                "cliphost: could not fetch " +
                address +
                ": The requested URL returned error: 404\n"
                "pagegrab: ERROR: Could not fetch requested page\n");
  // The plug-in's error line comes from status.out, where it stands without the "pagegrab: "
  // prefix and without a line end.
  EXPECT_EQ(support::read_file(run.work + "/status.out"), "ERROR: Could not fetch requested page");
  EXPECT_EQ(files_below(run.out), std::vector<std::string>{});
}

TEST(TaskRefusals, FetchesOverTheSizeLimitFail) {
  support::TempDir dir;
  PageServer server(garden_pages());
  std::string address = server.address("/index.html");
  // The first two lines of the index page alone are longer than 100 bytes, so the limit is certain
  // to be crossed.
  TaskRun run = run_task(dir, "pagegrab",
                         {"--set", "Download URLs or Paths=" + address, "--max-bytes", "100"});
  EXPECT_EQ(run.result.exit_status, 1);
  EXPECT_EQ(run.result.err,
            "Starting pagegrab -s\n"
            "Fetching " +
                address +
                " into clip0000.tmp: failed\n"
                "cliphost: could not fetch " +
                address +
                ": larger than the limit of 100 bytes\n"
                "pagegrab: ERROR: Could not fetch requested page\n");
  // A download cut off by the limit must not leave a partial file for the plug-in to read.
  EXPECT_FALSE(support::exists(run.work + "/clip0000.tmp"));
}

TEST(TaskRefusals, AnArchiveWithEntriesOutsideItsFolderIsNotUnpacked) {
  // The four ways out of the folder are a plain climb, a climb hidden behind a subfolder, an
  // absolute path, and a climb written with a backslash, which must count as a separator too.
  const char* const bad_names[] = {"../escape.pdb", "ok/../../escape.pdb", "/tmp/escape.pdb",
                                   "..\\escape.pdb"};
  for (const char* bad_name : bad_names) {
    support::TempDir dir;
    // The harmless entry comes first, so a program that unpacked entries while still checking them
    // would already have written guide.pdb.
    write_zip(dir.file("bundle.zip"), {{"guide.pdb", "guide"}, {bad_name, "escaped"}});
    TaskRun run = run_task(dir, "fetchinst",
                           {"--set", "URL/Path to prc, pdb, or Zip=" + dir.file("bundle.zip")});
    EXPECT_EQ(run.result.exit_status, 1) << bad_name;
    // The name is quoted as it stands in the archive. A leading slash selects the wording for
    // absolute paths, and the other three names get the wording for relative ones.
    EXPECT_EQ(run.result.err,
              "Starting fetchinst -s\n"
              "Fetching " +
                  dir.file("bundle.zip") + " into downin.tmp: " +
                  std::to_string(support::read_file(dir.file("bundle.zip")).size()) +
                  " bytes\n"
                  "Processing File...\n"
                  "cliphost: could not unpack downin.tmp: refused entry \"" +
                  std::string(bad_name) + "\": " +
                  (bad_name[0] == '/' ? "the absolute path \"" + std::string(bad_name) +
                                            "\" leaves the work folder\n"
                                      : "the path \"" + std::string(bad_name) +
                                            "\" leaves the work folder or has an empty part\n"));
    // The listing covers all of dir, so it shows that neither the escaping entry nor guide.pdb was
    // written there: one bad entry refuses the whole archive. The download and the two files of
    // the exchange with the plug-in remain.
    EXPECT_EQ(files_below(dir.path()),
              (std::vector<std::string>{"bundle.zip", "work/downin.tmp", "work/params.in",
                                        "work/status.out"}));
  }
}

}  // namespace
}  // namespace host_test
