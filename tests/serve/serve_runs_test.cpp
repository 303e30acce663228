// cliphost serve over HTTP, the parts that follow and stop runs and keep the
// server up: cancelling, a failed run's cause and retry, deleting output files,
// uploads, template hints, slow clients and Ctrl-C with runs going.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/host/page_server.h"
#include "tests/serve/serve_fixture.h"
#include "tests/support/run_program.h"

namespace serve_test {
namespace {

// A plug-in's answer to -p with a single control. The 2 after TEXT counts the lines that follow
// it, the value and the label, and the 20 comes back as the field's maxlength. The control has
// index 0, so a form posted against it carries controls=1 and c0.
const std::string line_form =
    "[ Stand-in Task ]\n"
    "TEXT 2 100 20\nvalue\nName\n";

// Adds one polling helper to ServeTest, for tests that have to catch a run while it is still
// going.
class ServeRunsTest : public ServeTest {
 protected:
  // Polls `path` until its body holds `part` (at most 30 seconds).
  bool eventually_shows(const std::string& path, const std::string& part) {
    // The steady clock keeps the limit right even if the wall clock is set while the test waits.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      // A request that failed gives an empty Result, so it is tested before its body is read; a
      // failed request counts as "not yet" and is tried again.
      httplib::Result answer = client().Get(path.c_str());
      if (answer && answer->body.find(part) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The caller asserts on this, so a text that never comes fails the test instead of hanging it.
    return false;
  }
};

// Run 1 is held inside its plug-in while run 2 waits behind it, so both ways of cancelling are
// met: a run that never began and one whose plug-in process has to be stopped.
TEST_F(ServeRunsTest, CancelStopsAWaitingRunAndTheRunningPluginAndDeliversNothing) {
  // The -s.wait entry holds the plug-in's -s call back until a go file appears, and this test
  // never writes one. The MAKEDOC answer would deliver a database if -s were allowed to finish.
  write_fake_plugin(
      plugin_folder(), "fake",
      {{"-n", "* Stand-in\n"}, {"-p", line_form}, {"-s.wait", ""}, {"-s", "MAKEDOC x\nDONE\n"}});
  start(true);
  // The new variable is already in scope in its own initializer, so the fixture's method of the
  // same name has to be reached through this.
  std::string token = this->token();
  httplib::Params fields = {{"token", token}, {"action", "run"}, {"controls", "1"}, {"c0", "v"}};
  ASSERT_EQ(run_number(post("/plugins/fake", fields)), 1);
  ASSERT_EQ(run_number(post("/plugins/fake", fields)), 2);
  // Run 1 must have started its plug-in before it is cancelled; otherwise it could be cancelled as
  // a waiting run and the test would miss the running case.
  ASSERT_TRUE(eventually_shows("/runs/1/progress", "Starting fake -s"));
  EXPECT_NE(client().Get("/runs/1")->body.find("<button type=\"submit\" id=\"cancel\" "
                                               "class=\"danger\">Cancel</button>"),
            std::string::npos);

  // Run 2 is cancelled first, while run 1 still blocks it. In the other order the end of run 1
  // would let run 2 start.
  httplib::Result cancelled = post("/runs/2/cancel", {{"token", token}});
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled->status, 303);
  EXPECT_EQ(cancelled->get_header_value("Location"), "/runs/2");
  // The progress has no "Starting" line, which shows that the plug-in was not called for this run.
  EXPECT_EQ(wait_for_run(2),
            "{\"state\": \"cancelled\", \"progress\": "
            "\"Waiting for the task before this one to "
            "finish\\nCancelled before it began.\\n\"" +
                no_counts +
                and_steps({{"step", "Waiting for the task before this one to finish"},
                           {"step outcome", "Cancelled before it began."}}));
  ASSERT_EQ(post("/runs/1/cancel", {{"token", token}})->status, 303);
  // The stopped plug-in leaves no status.out, so the host reports a missing answer, but the state
  // has to be cancelled and not failed. The same fault appears in the steps without its "cliphost:
  // " prefix.
  EXPECT_EQ(wait_for_run(1),
            "{\"state\": \"cancelled\", \"progress\": \"Starting fake -s\\n"
            "cliphost: fake -s wrote no answer (no status.out)\\nCancelled.\\n\"" +
                no_counts +
                and_steps({{"step fault", "fake -s wrote no answer (no status.out)"},
                           {"step outcome", "Cancelled."}}));
  // Neither run may leave a database behind, not even a partial one.
  EXPECT_TRUE(std::filesystem::is_empty(output_folder()));
  // Once the run is over its page offers the way back to the form and drops the cancel button that
  // it showed above.
  std::string page = client().Get("/runs/1")->body;
  EXPECT_NE(page.find("<a class=\"button primary\" id=\"retry\" "
                      "href=\"/runs/1/edit\">Edit and retry</a>"),
            std::string::npos);
  EXPECT_EQ(page.find("id=\"cancel\""), std::string::npos);
  // With a valid token an unknown run number is a plain 404.
  EXPECT_EQ(post("/runs/9/cancel", {{"token", token}})->status, 404);
}

// A fetch that never gets its answer stops when the run is cancelled; the plug-in's next
// round never starts.
TEST_F(ServeRunsTest, CancelStopsAFetchInProgress) {
  // The page server is given a map from path to page; a silent page takes the request and sends no
  // answer, so the fetch stays open for as long as the test needs.
  std::map<std::string, host_test::Page> site;
  site["/never.html"].silent = true;
  host_test::PageServer pages(site);
  std::string address = pages.address("/never.html");
  // The -s answer asks the host to fetch the address into page.tmp and then to call the plug-in
  // again as -r0. That round would make a database, so an empty output folder at the end shows
  // that it did not run.
  write_fake_plugin(plugin_folder(), "fake",
                    {{"-n", "* Stand-in\n"},
                     {"-p", line_form},
                     {"-s", "HTTP " + address + " page.tmp\nRETURN\n"},
                     {"-r0", "MAKEDOC page.tmp\nDONE\n"}});
  start(true);
  std::string token = this->token();
  ASSERT_EQ(run_number(post("/plugins/fake",
                            {{"token", token}, {"action", "run"}, {"controls", "1"}, {"c0", "v"}})),
            1);
  // Waits up to 30 seconds (3000 times 10 ms) for the request to reach the page server, so that
  // the cancel falls in the middle of the fetch and not before it.
  for (int i = 0; i < 3000 && pages.requests().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // This also catches a wait that ran out, because the list would then be empty.
  ASSERT_EQ(pages.requests(), std::vector<std::string>{"/never.html"});
  ASSERT_EQ(post("/runs/1/cancel", {{"token", token}})->status, 303);
  // The comparison stops where the counters begin, as they follow the state and progress in the
  // answer. Were there no counters, find would give npos and the whole text would be compared and
  // shown.
  std::string over = wait_for_run(1);
  EXPECT_EQ(over.substr(0, over.find(", \"round\"")),
            "{\"state\": \"cancelled\", \"progress\": \"Starting fake -s\\ncliphost: the task was "
            "cancelled\\nCancelled.\\n\"");
  EXPECT_TRUE(std::filesystem::is_empty(output_folder()));
}

// The plug-in's error text holds a tag, so the test covers both where the cause stands on the page
// and that it is escaped there.
TEST_F(ServeRunsTest, AFailedRunShowsItsCauseFirstAndRetriesWithItsValues) {
  write_fake_plugin(
      plugin_folder(), "fake",
      {{"-n", "* Stand-in\n"}, {"-p", line_form}, {"-s", "ERROR: The <site> moved\n"}});
  start(true);
  std::string token = this->token();
  int id = run_number(post(
      "/plugins/fake", {{"token", token}, {"action", "run"}, {"controls", "1"}, {"c0", "typed"}}));
  // The addresses below are written for run 1, so another number ends the test here.
  ASSERT_EQ(id, 1);
  wait_for_run(id);
  std::string page = client().Get("/runs/1")->body;
  // The cause has to be the very next line after the heading, so the line is cut out by position
  // and not searched for.
  std::size_t body = page.find("</h1>\n");
  ASSERT_NE(body, std::string::npos) << page;
  // "</h1>\n" has 6 characters. With the heading's end found at 100 the line starts at 106; if its
  // newline is at 150, the length is 150 - 100 - 5 = 45, which covers 106 to 150 with the newline.
  EXPECT_EQ(page.substr(body + 6, page.find('\n', body + 6) - body - 5),
            "<p class=\"cause\" id=\"cause\">fake: ERROR: The &lt;site&gt; "
            "moved</p>\n");
  // Retrying goes through the plug-in's ordinary form, which posts to /plugins/fake as a new run.
  // It must hold the value "typed" from the failed run and not the form's own "value".
  std::string edit = client().Get("/runs/1/edit")->body;
  EXPECT_NE(edit.find("<form method=\"post\" action=\"/plugins/fake\" "
                      "class=\"task-form\">"),
            std::string::npos);
  EXPECT_NE(edit.find("<input type=\"text\" id=\"c0\" name=\"c0\" "
                      "value=\"typed\" maxlength=\"20\" size=\"20\">"),
            std::string::npos);

  // The runs list names each run (after its database when the form names one, else its
  // plug-in), with its plug-in, start and outcome.
  std::string home_page = client().Get("/")->body;
  std::size_t card = home_page.find("<li class=\"card run\" id=\"run-1\">");
  ASSERT_NE(card, std::string::npos);
  // Cuts the card from its opening tag through "</li>", which is 5 characters long.
  std::string shown = home_page.substr(card, home_page.find("</li>", card) + 5 - card);
  // The separator text searched for is 24 characters long, so this is where the start time begins.
  // The time differs from run to run, so its 19 characters are copied from the page into the
  // expected text and everything around them is compared exactly.
  std::size_t at = shown.find(" &middot; fake &middot; ") + 24;
  EXPECT_EQ(shown,
            "<li class=\"card run\" id=\"run-1\">\n<div class=\"card-head\">\n"
            "<h3 class=\"card-title\"><a href=\"/runs/1\">fake</a></h3>\n"
            "<span class=\"badge state failed\">failed</span>\n</div>\n"
            "<p class=\"meta\">Run 1 &middot; fake &middot; " +
                shown.substr(at, 19) + "</p>\n</li>");
}

// Each refused name stands for a different way to something other than a plain file of the folder:
// a link, a folder, a path that climbs out and a name that does not exist.
TEST_F(ServeRunsTest, OnlyPlainFilesDirectlyInTheOutputFolderAreDeleted) {
  write_fake_plugin(plugin_folder(), "fake", {{"-n", "* Stand-in\n"}, {"-p", line_form}});
  start(true);
  support::write_file(output_folder() + "/a.pdb", "a");
  support::write_file(home.file("outside.pdb"), "kept");
  // Following the link would reach a file outside the folder, so both the link and its target are
  // checked afterwards.
  std::filesystem::create_symlink(home.file("outside.pdb"), output_folder() + "/link.pdb");
  std::filesystem::create_directories(output_folder() + "/sub");
  support::write_file(output_folder() + "/sub/b.pdb", "b");
  std::string token = this->token("/");
  struct Case {
    std::string name;
    int status;
  };
  // %2F decodes to a slash, so the third name would mean outside.pdb beside the output folder,
  // which exists. The one deletable file comes last and shows that the same request works for a
  // proper name.
  for (const Case& item : {Case{"link.pdb", 404}, Case{"sub", 404}, Case{"..%2Foutside.pdb", 404},
                           Case{"missing.pdb", 404}, Case{"a.pdb", 303}}) {
    httplib::Result answer = post("/out/" + item.name, {{"token", token}, {"action", "delete"}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, item.status) << item.name;
  }
  EXPECT_FALSE(support::exists(output_folder() + "/a.pdb"));
  // is_symlink looks at the link itself and not at its target, so this fails if the link was
  // removed even though outside.pdb is still there.
  EXPECT_TRUE(std::filesystem::is_symlink(output_folder() + "/link.pdb"));
  EXPECT_EQ(support::read_file(home.file("outside.pdb")), "kept");
  EXPECT_EQ(support::read_file(output_folder() + "/sub/b.pdb"), "b");
  // A fresh file, because a.pdb is gone and the next two refusals need something they could have
  // deleted.
  support::write_file(output_folder() + "/c.pdb", "c");
  // A token one character short is refused as forbidden, while an unknown action with the right
  // token is a bad request.
  EXPECT_EQ(post("/out/c.pdb", {{"token", token.substr(1)}, {"action", "delete"}})->status, 403);
  EXPECT_EQ(post("/out/c.pdb", {{"token", token}, {"action", "rename"}})->status, 400);
  EXPECT_EQ(support::read_file(output_folder() + "/c.pdb"), "c");
}

TEST_F(ServeRunsTest, AFileFieldTakesAnUploadKeptWithTheRun) {
  // The empty line after FILE is the control's value: no file is named by default.
  write_fake_plugin(plugin_folder(), "fake",
                    {{"-n", "* Stand-in\n"},
                     {"-p", "[ Table ]\nFILE 2 250 200\n\nTable File\n"},
                     {"-s", "DONE\n"}});
  start(true);
  std::string form = client().Get("/plugins/fake")->body;
  // A form with a file field has to be sent as multipart/form-data, since a browser sends only the
  // file's name in the url-encoded form.
  EXPECT_NE(form.find("<form method=\"post\" action=\"/plugins/fake\" "
                      "enctype=\"multipart/form-data\" class=\"task-form\">"),
            std::string::npos);
  // Each part is name, content, file name and content type. Field c0 carries a typed path and
  // c0.upload a file at the same time, to show that the upload is the one the plug-in gets.
  httplib::MultipartFormDataItems parts = {
      {"token", token(), "", ""},
      {"action", "run", "", ""},
      {"controls", "1", "", ""},
      {"c0", "/typed/path.csv", "", ""},
      {"c0.upload", "a,b\r\n1,2\r\n", "my list;\"x\".csv", "text/csv"}};
  int id = run_number(client().Post("/plugins/fake", parts));
  ASSERT_EQ(id, 1);
  EXPECT_EQ(wait_for_run(id),
            "{\"state\": \"done\", \"progress\": \"Starting fake -s\\nDone.\\n\"" + no_counts +
                and_steps({{"step outcome", "Done."}}));
  // fake.params holds the form as the plug-in received it, so the path that the server put in
  // place of the typed one can be read from there.
  std::string params = support::read_file(plugin_folder() + "/fake.params");
  std::size_t at = params.find("/cliphost-upload-");
  ASSERT_NE(at, std::string::npos) << params;
  // The path fills a line of its own: it starts after the newline before the match and ends at the
  // next CR or LF. Were there no newline before it, npos + 1 would be 0, the start of the text.
  std::size_t start = params.rfind('\n', at) + 1;
  std::string path = params.substr(start, params.find_first_of("\r\n", at) - start);
  // The space, the semicolon and both quotes each become an underscore: my list;"x".csv turns into
  // my_list__x_.csv. The extension is kept.
  EXPECT_EQ(path.substr(path.rfind('/')), "/my_list__x_.csv");
  // The CRLF line ends must survive, so the upload is stored byte for byte.
  EXPECT_EQ(support::read_file(path),
            "a,b\r\n1,2\r\n");  // kept while the run is listed
}

// A default value in this bracketed form tells the user what to type. The test follows it through
// the page, a direct run and a saved task.
TEST_F(ServeRunsTest, ATemplateValueIsAHintAndARunStillHoldingItIsRefused) {
  const std::string hint = "http://[ insert URLs or file paths here on separate lines ]";
  // The hint is given as the text area's ordinary value, and RADIO 3 0 preselects the first of its
  // two choices.
  write_fake_plugin(plugin_folder(), "fake",
                    {{"-n", "* Stand-in\n"},
                     {"-p", "[ Clip ]\nTEXTAREA 2 300 50 10000\n" + hint +
                                "\nDownload URLs or Paths\n"
                                "RADIO 3 0\nPelagra\nGeneric Doc\nOutput Format\n"},
                     {"-s", "DONE\n"}});
  start(true);
  // The hint has to appear as the placeholder with the text area itself empty; as real content it
  // would be sent back with the form.
  const std::string fields_html =
      "<div class=\"control TEXTAREA\">\n<label for=\"c0\">Download URLs or "
      "Paths</label>\n"
      "<textarea id=\"c0\" name=\"c0\" aria-describedby=\"c0-help\" cols=\"50\" rows=\"10\" "
      "maxlength=\"10000\" placeholder=\"" +
      hint +
      "\">\n</textarea>\n<p class=\"help\" id=\"c0-help\">One web address or file on this "
      "computer a line; each becomes a part of the doc.</p>\n</div>\n";
  // The fault carries the id of its control, c0, and the label with its quotes escaped.
  const std::string fault =
      "<p class=\"fault field-fault\" id=\"c0-fault\">Fill in &quot;Download "
      "URLs or Paths&quot;: the text in "
      "brackets only says what goes there.</p>\n";
  const std::string choices =
      "</fieldset>\n<fieldset class=\"group\">\n<legend>On the handheld</legend>\n"
      "<fieldset class=\"control RADIO\" id=\"c1\" aria-describedby=\"c1-help\">\n<legend>Output "
      "Format</legend>\n<p class=\"help\" id=\"c1-help\">Which reader on the handheld opens the "
      "database.</p>\n"
      "<div class=\"choice\"><label><input type=\"radio\" name=\"c1\" value=\"0\" checked> Pelagra "
      "<span class=\"reader-note\">(needs the "
      "maker's reader, Pelagra; keeps headings, rules, links and "
      "bookmarks)</span></label>\n</div>\n"
      "<div class=\"choice\"><label><input type=\"radio\" name=\"c1\" value=\"1\"> Generic Doc "
      "<span "
      "class=\"reader-note\">(opens in every "
      "doc reader; plain text)</span></label>\n</div>\n</fieldset>\n";
  std::string form = client().Get("/plugins/fake")->body;
  // Searching for both pieces joined together also proves that the radio group follows the text
  // area directly, under its own legend.
  EXPECT_NE(form.find(fields_html + choices), std::string::npos) << form;

  std::string token = this->token();
  // Nothing typed, the untouched hint, and the hint left below a real address: one remaining hint
  // line is enough to refuse the whole value.
  for (const std::string& value : {std::string(), hint, "http://a.example/\n" + hint}) {
    httplib::Result refused =
        post("/plugins/fake",
             {{"token", token}, {"action", "run"}, {"controls", "2"}, {"c0", value}, {"c1", "1"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400) << value;
    EXPECT_NE(refused->body.find(fault), std::string::npos) << refused->body;
  }
  EXPECT_EQ(client().Get("/runs/1")->status, 404);  // nothing ran
  // The run gets number 1, so the refused posts used up no run numbers.
  EXPECT_EQ(run_number(post("/plugins/fake", {{"token", token},
                                              {"action", "run"},
                                              {"controls", "2"},
                                              {"c0", "/tmp/page.html"},
                                              {"c1", "1"}})),
            1);
  // A saved task that still holds the hint is refused as well, beside its
  // field.
  ASSERT_EQ(post("/plugins/fake", {{"token", token},
                                   {"action", "save"},
                                   {"task_name", "Blank"},
                                   {"controls", "2"},
                                   {"c0", hint}})
                ->status,
            303);
  // Saving with the hint was accepted above, so a half-filled task can be kept; the check comes
  // when it is run.
  httplib::Result saved_run = post("/tasks/Blank", {{"token", token}, {"action", "run"}});
  ASSERT_TRUE(saved_run);
  EXPECT_EQ(saved_run->status, 400);
  EXPECT_NE(saved_run->body.find(fault), std::string::npos);
}

// The label and the table window, drawn alike on the first screen and under each pop-up.
const std::string quotes_label_and_window =
    "<rect x=\"1\" y=\"1\" width=\"52\" height=\"11\" class=\"hh-inverted\"/>\n"
    "<text x=\"2\" y=\"10\" class=\"hh-on-dark\"> &lt;Quotes&gt; </text>\n"
    "<rect x=\"1\" y=\"15\" width=\"100\" height=\"40\"/>\n"
    "<svg x=\"1\" y=\"15\" width=\"100\" height=\"40\">\n"
    "<svg x=\"0\" y=\"1\" width=\"49\" height=\"11\">\n"
    "<text x=\"2\" y=\"9\"><tspan class=\"hh-bold\">Name</tspan></text>\n"
    "</svg>\n"
    "<svg x=\"50\" y=\"1\" width=\"39\" height=\"11\">\n"
    "<text x=\"2\" y=\"9\">Price</text>\n"
    "</svg>\n"
    "<line x1=\"0\" y1=\"12\" x2=\"100\" y2=\"12\"/>\n"
    "<svg x=\"0\" y=\"12\" width=\"49\" height=\"11\">\n"
    "<text x=\"2\" y=\"9\">Acme &amp; Co</text>\n"
    "</svg>\n"
    "<svg x=\"50\" y=\"12\" width=\"39\" height=\"11\">\n"
    "<text x=\"2\" y=\"9\">12.50</text>\n"
    "</svg>\n"
    "<line x1=\"0\" y1=\"23\" x2=\"100\" y2=\"23\"/>\n"
    "</svg>\n";

// The check box, ticked, and the list with its second line chosen: drawn on the screen
// and again under the pop-up.
const std::string quotes_check_box_and_list =
    "<rect x=\"1\" y=\"102\" width=\"7\" height=\"7\"/>\n"
    "<line x1=\"2\" y1=\"106\" x2=\"4\" y2=\"108\"/>\n"
    "<line x1=\"4\" y1=\"108\" x2=\"7\" y2=\"103\"/>\n"
    "<text x=\"11\" y=\"109\">Done</text>\n"
    "<rect x=\"70\" y=\"100\" width=\"60\" height=\"35\"/>\n"
    "<svg x=\"70\" y=\"100\" width=\"60\" height=\"35\">\n"
    "<text x=\"2\" y=\"10\">one</text>\n"
    "<rect x=\"0\" y=\"12\" width=\"60\" height=\"11\" class=\"hh-inverted\"/>\n"
    "<text x=\"2\" y=\"21\" class=\"hh-on-dark\">two</text>\n"
    "</svg>\n";

// The folio drawn as the viewer shows it: a window with the rows of the text resource it
// refers to, cells at its tab stops, an inverted label, a check box, a list with its
// chosen line, the button of a pop-up and the pop-up opened; then the objects.
TEST_F(ServeRunsTest, TheHandheldViewDrawsAFoliosObjectsAndItsPopUps) {
  start(true);
  // TABS 50 90 puts the cells at 0 and 50, each one unit narrower than its gap: 50 - 0 - 1 = 49
  // and 90 - 50 - 1 = 39, the widths expected in the drawing. DEFAULT 1 ticks the check mark, and
  // in the list it picks the second line, as lines count from 0.
  support::write_file(
      home.file("folio.txt"),
      "TRES rows\r\n\tTEXT \"<$FONT=1>Name</$FONT>\" \"Price\"\r\n\t\"Acme & Co\" \"12.50\"\r\n"
      "LABEL Title\r\n\tX\t1\r\n\tY\t1\r\n\tSTYLE\tINVERTED\r\n\tTEXT \" <Quotes> \"\r\n"
      "WINDOW\r\n\tX\t1\r\n\tY\t15\r\n\tW\t100\r\n\tH\t40\r\n\tTABS\t50 90\r\n"
      "\tSTYLE\tHORIZ_RULE\r\n\tTEXT @rows\r\n"
      "POPWINDOW\r\n\tBX\t120\r\n\tBY\t1\r\n\tBW\t15\r\n\tBH\t11\r\n\tBTEXT\t\"?\"\r\n"
      "\tX\t10\r\n\tY\t60\r\n\tW\t100\r\n\tH\t30\r\n\tSTYLE\tALIGN_CENTER\r\n\tTEXT \"Help\"\r\n"
      "CHECKMARK\r\n\tX\t1\r\n\tY\t100\r\n\tW\t60\r\n\tH\t11\r\n\tDEFAULT\t1\r\n"
      "\tTEXT \"Done\"\r\n"
      "LIST\r\n\tX\t70\r\n\tY\t100\r\n\tW\t60\r\n\tH\t35\r\n\tDEFAULT\t1\r\n"
      "\tTEXT \"one\"\r\n\tTEXT \"two\"\r\n");
  // The source is named relative to the home folder, where the program runs, while the database
  // goes straight into the server's output folder.
  support::RunResult built = support::run_program(
      PROGRAM_FOLIOPRESS, {"folio.txt", output_folder() + "/Quotes.pdb", "Quotes"},
      {home.path(), "", {}, 60, ""});
  ASSERT_EQ(built.exit_status, 0) << built.out;
  std::string page = client().Get("/handheld/Quotes.pdb")->body;
  // Just the part from the drawing to the end of the main element is compared, so the page's frame
  // may change without breaking this test.
  std::size_t start = page.find("<div class=\"handheld\""), end = page.find("</main>");
  ASSERT_NE(start, std::string::npos) << page;
  // Centred text sits at half the width: x 50 in the pop-up of width 100 and x 7 in the button of
  // width 15. Under the open pop-up the label, table, check box and list are drawn again, but the
  // button is not. The label gives no size in the source, and the object table lists it as 150 by
  // 130.
  EXPECT_EQ(
      page.substr(start, end - start),
      "<div class=\"handheld\" id=\"handheld\">\n"
      "<svg class=\"hh-folio\" viewBox=\"0 0 160 160\" width=\"320\" height=\"320\" role=\"img\" "
      "aria-label=\"The first screen of Quotes\">\n"
      "<rect class=\"hh-ground\" x=\"0\" y=\"0\" width=\"160\" height=\"160\"/>\n" +
          quotes_label_and_window +
          "<rect x=\"120\" y=\"1\" width=\"15\" height=\"11\" rx=\"3\" class=\"hh-button\"/>\n"
          "<svg x=\"120\" y=\"1\" width=\"15\" height=\"11\">\n"
          "<text x=\"7\" y=\"8\" text-anchor=\"middle\">?</text>\n"
          "</svg>\n" +
          quotes_check_box_and_list +
          "</svg>\n"
          "</div>\n"
          "<div class=\"folio-pops\">\n"
          "<figure class=\"hh-pop\">\n"
          "<svg class=\"hh-folio\" viewBox=\"0 0 160 160\" width=\"320\" height=\"320\" "
          "role=\"img\" "
          "aria-label=\"Tapping \xE2\x80\x9C"
          "?\xE2\x80\x9D"
          "\">\n"
          "<rect class=\"hh-ground\" x=\"0\" y=\"0\" width=\"160\" height=\"160\"/>\n"
          "<g class=\"hh-under\">\n" +
          quotes_label_and_window + quotes_check_box_and_list +
          "</g>\n"
          "<rect x=\"10\" y=\"60\" width=\"100\" height=\"30\" class=\"hh-sheet\"/>\n"
          "<rect x=\"10\" y=\"60\" width=\"100\" height=\"30\"/>\n"
          "<svg x=\"10\" y=\"60\" width=\"100\" height=\"30\">\n"
          "<text x=\"50\" y=\"10\" text-anchor=\"middle\">Help</text>\n"
          "</svg>\n"
          "</svg>\n"
          "<figcaption>Tapping \xE2\x80\x9C"
          "?\xE2\x80\x9D"
          "</figcaption>\n"
          "</figure>\n"
          "</div>\n"
          "<details class=\"folio-list\">\n"
          "<summary>Objects</summary>\n"
          "<div class=\"table-wrap\" tabindex=\"0\" role=\"region\" aria-label=\"Objects\">\n"
          "<table class=\"folio-objects\">\n"
          "<tr><th>#</th><th>Kind</th><th>X</th><th>Y</th><th>W</th><th>H</th><th>Text</th></tr>\n"
          "<tr><td>0</td><td>TRES</td><td></td><td></td><td></td><td></td><td>Name | Price / Acme "
          "&amp; Co | 12.50</td></tr>\n"
          "<tr><td>1</td><td>LABEL</td><td>1</td><td>1</td><td>150</td><td>130</td><td> "
          "&lt;Quotes&gt; "
          "</td></tr>\n"
          "<tr><td>2</td><td>WINDOW</td><td>1</td><td>15</td><td>100</td><td>40</td><td>Name | "
          "Price / "
          "Acme &amp; Co | 12.50</td></tr>\n"
          "<tr><td>3</td><td>POPWINDOW</td><td>10</td><td>60</td><td>100</td><td>30</td><td>? / "
          "Help</td></tr>\n"
          "<tr><td>4</td><td>CHECKMARK</td><td>1</td><td>100</td><td>60</td><td>11</td><td>Done</"
          "td></"
          "tr>\n"
          "<tr><td>5</td><td>LIST</td><td>70</td><td>100</td><td>60</td><td>35</td><td>one / "
          "two</td></tr>\n"
          "</table>\n"
          "</div>\n"
          "</details>\n");
  // folio.txt does exist beside the output folder, so this 404 is not due to a missing file.
  EXPECT_EQ(client().Get("/handheld/..%2Ffolio.txt")->status, 404);
}

// A connection to the server's port that sends `head` and then nothing more.
int slow_connection(int port, const std::string& head) {
  // Raw sockets are used because an HTTP client would send a complete request, and these tests
  // need one that stays unfinished.
  int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port and address go into the structure in network byte order.
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(socket);
    // A failed connection needs no check of its own in the slow-client test: poll ignores a
    // negative descriptor, so closed_within runs out of time and returns false, which fails the
    // expectation there.
    return -1;
  }
  ::send(socket, head.data(), head.size(), MSG_NOSIGNAL);
  // The caller owns the descriptor and has to close it.
  return socket;
}

// Whether the server let the connection go (closed it, after a "400 Bad
// Request" or without an answer) within `milliseconds`.
bool closed_within(int socket, int milliseconds) {
  // The end is fixed once, before the loop, so bytes that keep arriving cannot stretch the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    // What is left is worked out anew in each round, because a round that read some bytes has used
    // up part of the time.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd item{socket, POLLIN, 0};
    // The check for zero or less comes first, since poll takes a negative timeout as "wait for
    // ever".
    if (left.count() <= 0 || ::poll(&item, 1, static_cast<int>(left.count())) <= 0) return false;
    char bytes[512];
    // 0 is an orderly close and -1 a reset connection; both mean that the server let go. Bytes
    // received are part of an answer, so they are dropped and the wait goes on until the close
    // itself.
    if (::recv(socket, bytes, sizeof bytes, 0) <= 0) return true;
  }
}

// Two kinds of slow client are tried: thirty that fall silent after the request line, and one that
// keeps sending a header line now and then without ever finishing.
TEST_F(ServeRunsTest, SlowClientsDoNotHoldTheServerAndLoseTheirConnectionAtTheHeaderDeadline) {
  write_fake_plugin(plugin_folder(), "fake", {{"-n", "* Stand-in\n"}, {"-p", line_form}});
  start(true);
  std::vector<int> slow;
  for (int i = 0; i < 30; ++i)
    slow.push_back(slow_connection(server->port(), "GET / HTTP/1.1\r\n"));
  // Other requests are answered while the thirty wait for the rest of their
  // heads.
  for (int i = 0; i < 10; ++i) {
    // Were each open connection to hold up the server, these requests would have to wait for the
    // header deadline.
    httplib::Result answer = client().Get("/");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
  }
  // One header line a second keeps no connection past the deadline of ten
  // seconds.
  std::string host = "Host: 127.0.0.1:" + std::to_string(server->port()) + "\r\n";
  // Opened after the thirty, so their deadlines run out before this one does.
  int trickling = slow_connection(server->port(), "GET / HTTP/1.1\r\n" + host);
  bool closed = false;
  int lines = 0;
  // Each round sends one line and then waits up to a second for the close, which sets the pace.
  // The count goes up after the closing round too, so a close ten seconds in leaves lines at about
  // 10 or 11. The limit of 20 ends the loop if the server never lets go.
  for (; lines < 20 && !closed; ++lines) {
    ::send(trickling, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
    // An early close ends the wait at once, so the loop stops in the round in which the server let
    // go.
    closed = closed_within(trickling, 1000);
  }
  EXPECT_TRUE(closed);
  EXPECT_LE(lines, 12);
  // The lower bound shows that the client was given its time and not dropped at its first pause;
  // the upper one shows that new lines did not extend it. Both leave room for a slow machine.
  EXPECT_GE(lines, 8);
  // By now the thirty have been open longer than the trickling one, so their close should already
  // be there to read.
  for (int socket : slow) EXPECT_TRUE(closed_within(socket, 5000));
  for (int socket : slow) ::close(socket);
  ::close(trickling);
}

// A form as large as its text area allows is taken (45 addresses of 160 characters, 9 KB
// and more url-encoded); a body past the server's limit is refused at once, chunked or
// declared, and the server answers on.
TEST_F(ServeRunsTest, AFullFormIsTakenAndAHugeBodyRefused) {
  // The text area takes up to 10000 characters, and the form posted below stays under that.
  write_fake_plugin(plugin_folder(), "fake",
                    {{"-n", "* Stand-in\n"},
                     {"-p", "[ Stand-in Task ]\nTEXTAREA 2 300 50 10000\nhttp://a\nAddresses\n"}});
  start(true);
  std::string addresses;
  // With its CRLF each line has 19 + 140 + 10 + 2 = 171 characters, so 45 lines make 7695. The
  // filling letter changes from line to line and starts again at a after z.
  for (int i = 0; i < 45; ++i)
    addresses += "http://example.org/" + std::string(140, 'a' + i % 26) + "/page.html\r\n";
  std::string token = this->token();
  httplib::Params fields = {{"token", token},
                            {"action", "save"},
                            {"controls", "1"},
                            {"c0", addresses},
                            {"task_name", "Many"}};
  httplib::Result saved = post("/plugins/fake", fields);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 303) << saved->body;
  // The run of z is on the 26th line, well into the text, so finding it shows that the value was
  // not cut short near its start.
  EXPECT_NE(support::read_file(tasks_folder() + "/Many/params.in").find(std::string(140, 'z')),
            std::string::npos);

  // The Host header has to name the server's own address and port, or the request would be refused
  // for that and not for its size.
  std::string host = "Host: 127.0.0.1:" + std::to_string(server->port()) + "\r\n";
  // The first head announces no length, so the server can find out only by counting; the second
  // declares 4 GiB, which is 2 to the 32nd and would wrap to 0 in a 32-bit number.
  const std::string heads[] = {
      "POST /plugins/fake HTTP/1.1\r\n" + host +
          "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n",
      "POST /plugins/fake HTTP/1.1\r\n" + host +
          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 4294967296\r\n\r\n",
  };
  // The chunk's size line is hexadecimal: 100000 is 1048576, the 1 << 20 bytes that follow. For
  // the request with a declared length the same bytes simply count as body.
  const std::string chunk = "100000\r\n" + std::string(1 << 20, 'x') + "\r\n";
  for (const std::string& head : heads) {
    // The helper sends the head here, and the body follows from the thread below.
    int socket = slow_connection(server->port(), head);
    // 40 MiB offered while the answer is read; the server stops taking them past 16 MiB.
    std::thread sender([&] {
      // Sending runs in its own thread because it can block on a full socket buffer while the
      // answer is already there to be read. MSG_NOSIGNAL turns a closed connection into an error
      // that ends the loop; without it SIGPIPE would kill the test program.
      for (int i = 0; i < 40; ++i)
        if (::send(socket, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) break;
    });
    std::string answer;
    char bytes[4096];
    ssize_t got;
    // Reads until the server closes the connection or resets it.
    while ((got = ::recv(socket, bytes, sizeof bytes, 0)) > 0)
      answer.append(bytes, static_cast<std::size_t>(got));
    ::shutdown(socket, SHUT_RDWR);
    // The shutdown before this wakes a sender still blocked in send, so the join cannot hang. The
    // descriptor is closed after the join, as its number could otherwise be given out again while
    // the thread still uses it.
    sender.join();
    ::close(socket);
    // The text up to the first CR is the status line, the one part of the answer that matters
    // here.
    EXPECT_EQ(answer.substr(0, answer.find('\r')), "HTTP/1.1 413 Payload Too Large") << head;
  }
  httplib::Result home_page = client().Get("/");
  ASSERT_TRUE(home_page);
  EXPECT_EQ(home_page->status, 200);
}

// The plug-in never ends by itself, so a clean exit of the server proves that it stops a running
// plug-in and drops the runs behind it.
TEST_F(ServeRunsTest, CtrlCCancelsTheWaitingRunsAndTheRunningOneAfterItsGrace) {
  std::filesystem::create_directories(plugin_folder());
  std::string started = home.file("started");
  // The script answers the menu, about and form calls at once. Any other call adds its argument to
  // the started file and then loops for ever, so that file is a record of the runs that began.
  support::write_file(plugin_folder() + "/stuck",
                      "#!/bin/sh\ncase \"$1\" in\n"
                      "  -n|-a) echo '* Stuck' > data.out; printf DONE > status.out ;;\n"
                      "  -p) printf '[ Stuck ]\\nTEXT 2 100 20\\nv\\nName\\n' > data.out; "
                      "printf DONE > status.out ;;\n"
                      "  *) echo \"$1\" >> '" +
                          started +
                          "'; while :; do sleep 0.05; done ;;\n"
                          "esac\n");
  ::chmod((plugin_folder() + "/stuck").c_str(), 0755);
  start(true);
  std::string token = this->token("/plugins/stuck");
  httplib::Params fields = {{"token", token}, {"action", "run"}, {"controls", "1"}, {"c0", "v"}};
  // The first run occupies the server and the other two queue behind it.
  for (int id = 1; id <= 3; ++id) ASSERT_EQ(run_number(post("/plugins/stuck", fields)), id);
  // Waits up to 30 seconds for the script's first line. Stopping earlier could catch the run
  // before its plug-in was there to be stopped.
  for (int i = 0; i < 3000 && support::read_file(started).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Stopped as Ctrl-C stops it: the server ends on its own, well before a kill
  // is needed.
  EXPECT_EQ(server->stop(), 0);
  EXPECT_EQ(server->errors(), "");
  std::string output = server->output();
  // Cuts out the last line. The search starts at size - 2 to step over the final newline: in
  // "a\nb\n" it finds the newline at 1 and the cut gives "b\n".
  EXPECT_EQ(output.substr(output.rfind('\n', output.size() - 2) + 1), "cliphost: stopped\n");
  EXPECT_EQ(support::read_file(started),
            "-s\n");  // the waiting runs never started
  server.reset();
}

}  // namespace
}  // namespace serve_test
