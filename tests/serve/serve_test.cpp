// cliphost serve over HTTP: escaping of what plug-ins and tasks bring, the
// token of state changes, downloads kept to the output folder, saved tasks, a
// port in use, and a whole page clipper run against a local page server.
#include "cliphost/serve/serve.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/host/page_server.h"
#include "tests/serve/serve_fixture.h"
#include "tests/support/occurrences.h"
#include "tests/support/run_program.h"

namespace serve_test {
namespace {

using support::count_of;

// The form element of a page, without its token field.
std::string form_of(const std::string& page) {
  // The same form appears on plug-in pages and on saved task pages with a different target, so
  // both are tried in turn.
  std::size_t start = page.find("<form method=\"post\" action=\"/plugins/");
  if (start == std::string::npos) start = page.find("<form method=\"post\" action=\"/tasks/");
  // If neither form was found, start is npos and this search finds nothing either; both cases end
  // in the empty text below.
  std::size_t end = page.find("</form>", start);
  if (start == std::string::npos || end == std::string::npos) return "";
  // The 8 covers "</form>" and the newline after it.
  std::string form = page.substr(start, end + 8 - start);
  std::size_t token = form.find("<input type=\"hidden\" name=\"token\"");
  // The token's line goes out whole, with its newline, because the token is not known in advance
  // and the rest is compared exactly.
  form.erase(token, form.find('\n', token) + 1 - token);
  return form;
}

// Four controls, each with markup in its texts, numbered from 0: UPDATE is 0, TEXT 1, CHECKBOX 2
// and DROPDOWN 3. The value that starts with a quote and > would break out of an unescaped
// attribute, and the </option> would do so from the drop-down list.
const std::string hostile_form =
    "[ <b>Hostile</b> & \"Task\" ]\n"
    "UPDATE "
    "3\nfake.exe\nhttp://example.invalid/<script>u</script>.zip\n<b>Update</"
    "b>\n"
    "TEXT 2 100 20\n\"><script>x</script>\n<i>Name</i>\n"
    "CHECKBOX 3 1 0\n<u>first box</u>\nsecond box\nOptions\n"
    "DROPDOWN 3 1\n</option><script>choice()</script>\nplain choice\nPick\n";

// The menu name, the about text, the form and the progress message each bring markup, so each
// place where plug-in text reaches a page is covered.
void write_hostile_plugin(const std::string& folder) {
  write_fake_plugin(folder, "fake",
                    {{"-n", "<script>alert(\"menu\")</script>\n"},
                     {"-a", "About <img src=x onerror=alert(1)> & more\n"},
                     {"-p", hostile_form},
                     {"-s", "MESSAGE <script>progress()</script> & done\nDONE\n"}});
}

// The number after a control's name counts the lines that belong to it: two for a text area with
// one line of value and its label, three for two choices and a label. The numbers after the 3 of
// CHECKBOX are the boxes' states, and the one after RADIO is the chosen index.
const std::string stand_in_form =
    "[ Stand-in Task ]\n"
    "TEXT 2 100 20\nvalue\nName\n"
    "TEXTAREA 2 300 50 100\nline one\nLines\n"
    "CHECKBOX 3 1 0\nFirst box\nSecond box\nOptions\n"
    "RADIO 3 0\nPelagra\nGeneric Doc\nOutput Format\n";

// A plug-in whose run reports one message and is done in its first call, for tests that care about
// forms and tasks and not about the run itself.
void write_stand_in_plugin(const std::string& folder) {
  write_fake_plugin(folder, "fake",
                    {{"-n", "* Stand-in\n"},
                     {"-a", "Stand-in plug-in\n"},
                     {"-p", stand_in_form},
                     {"-s", "MESSAGE Working\nDONE\n"}});
}

// Hostile texts are followed through the start page, the form, a saved task and a finished run, in
// HTML as well as in the progress JSON.
TEST_F(ServeTest, TextsFromPluginsRunsAndTasksAreEscaped) {
  write_hostile_plugin(plugin_folder());
  start(true);
  httplib::Client http = client();
  httplib::Result home_page = http.Get("/");
  ASSERT_TRUE(home_page);
  EXPECT_EQ(home_page->status, 200);
  EXPECT_NE(home_page->body.find("<a "
                                 "href=\"/plugins/fake\">&lt;script&gt;alert(&quot;menu&quot;)&lt;/"
                                 "script&gt;</a>"),
            std::string::npos);
  // The about text stands in a pre element, where tags would still be read as tags, so it needs
  // the same escaping.
  EXPECT_NE(
      home_page->body.find("<pre>About &lt;img src=x onerror=alert(1)&gt; &amp; more\n</pre>"),
      std::string::npos);

  httplib::Result form_page = http.Get("/plugins/fake");
  ASSERT_TRUE(form_page);
  // The first field is c1: UPDATE keeps index 0 although no field is drawn for it, and the hidden
  // controls count still says 4. Comparing the whole form also catches markup added in places that
  // a search would not look at.
  EXPECT_EQ(
      form_of(form_page->body),
      "<form method=\"post\" action=\"/plugins/fake\" class=\"task-form\">\n"
      "<fieldset class=\"group\">\n<legend>Options</legend>\n"
      "<div class=\"control TEXT\">\n"
      "<label for=\"c1\">&lt;i&gt;Name&lt;/i&gt;</label>\n"
      "<input type=\"text\" id=\"c1\" name=\"c1\" "
      "value=\"&quot;&gt;&lt;script&gt;x&lt;/script&gt;\" maxlength=\"20\" size=\"20\">\n"
      "</div>\n"
      "<fieldset class=\"control CHECKBOX\" id=\"c2\">\n<legend class=\"unseen\">Options</legend>\n"
      "<div class=\"choice\"><label><input type=\"checkbox\" name=\"c2.0\" value=\"1\" checked> "
      "&lt;u&gt;first box&lt;/u&gt;</label>\n</div>\n"
      "<div class=\"choice\"><label><input type=\"checkbox\" name=\"c2.1\" value=\"1\"> second "
      "box</label>\n</div>\n"
      "</fieldset>\n"
      "<div class=\"control DROPDOWN\">\n<label for=\"c3\">Pick</label>\n<select id=\"c3\" "
      "name=\"c3\">\n"
      "<option value=\"0\">&lt;/option&gt;&lt;script&gt;choice()&lt;/script&gt;</option>\n"
      "<option value=\"1\" selected>plain choice</option>\n"
      "</select>\n</div>\n</fieldset>\n"
      "<input type=\"hidden\" name=\"controls\" value=\"4\">\n"
      "<div class=\"actions\">\n"
      "<button type=\"submit\" name=\"action\" value=\"run\" class=\"primary run\">Run</button>\n"
      "</div>\n"
      "<fieldset class=\"group save\">\n<legend>Keep as a task</legend>\n"
      "<label for=\"task_name\">Task name</label>\n<div class=\"row\">\n"
      "<input type=\"text\" id=\"task_name\" name=\"task_name\" maxlength=\"64\" value=\"\" "
      "aria-describedby=\"task_name-help\">\n"
      "<button type=\"submit\" name=\"action\" value=\"save\">Save task</button>\n</div>\n"
      "<p class=\"help\" id=\"task_name-help\">Saved tasks wait on the start page, to run again "
      "with one click.</p>\n</fieldset>\n</form>\n");

  std::string token = token_in(form_page->body);
  // Neither c2 box is sent, which is how a browser reports unticked boxes; c3 picks the choice
  // with the script in it.
  httplib::Params fields = {
      {"token", token}, {"controls", "4"}, {"c1", "\"><script>x</script>"}, {"c3", "0"}};
  fields.emplace("action", "save");
  fields.emplace("task_name", "<script>t</script>");
  httplib::Result saved = post("/plugins/fake", fields);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 303);
  // (cpp-httplib's client hands the Location header over %-decoded once)
  EXPECT_EQ(saved->get_header_value("Location"), "/tasks/%3Cscript%3Et%3C%2Fscript%3E?saved=1");
  // The same fields are posted again with just the action changed; the task_name left in them does
  // not matter to a run.
  fields.find("action")->second = "run";
  int id = run_number(post("/plugins/fake", fields));
  ASSERT_EQ(id, 1);
  EXPECT_EQ(
      wait_for_run(id),
      "{\"state\": \"done\", \"progress\": \"Starting fake "
      "-s\\n\\u003cscript\\u003eprogress()"
      "\\u003c/script\\u003e \\u0026 done\\nDone.\\n\"" +
          no_counts +
          and_steps({{"step", "\\u003cscript\\u003eprogress()\\u003c/script\\u003e \\u0026 done"},
                     {"step outcome", "Done."}}));

  // The address of the saved task is written in its doubly escaped form, %253C, because this
  // client call sends it as it stands.
  std::vector<std::string> pages = {"/", "/plugins/fake", "/runs/1",
                                    "/tasks/%253Cscript%253Et%253C%252Fscript%253E"};
  for (const std::string& path : pages) {
    httplib::Result answer = http.Get(path.c_str());
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 200) << path;
    // The page's own script tag is the only one; no tag from a plug-in or task
    // survives.
    EXPECT_EQ(count_of(answer->body, "<script"), 1u) << path;
    // One tag from each source: the title, the labels, the about text and the drop-down choice.
    for (const char* tag : {"<b>", "<i>", "<u>", "<img src=x", "</option><script"})
      EXPECT_EQ(answer->body.find(tag), std::string::npos) << path << " " << tag;
    // rfind with position 0 can match only at the very start, so this tests that the header begins
    // with these rules; more may follow.
    EXPECT_EQ(answer->get_header_value("Content-Security-Policy")
                  .rfind("default-src 'none'; script-src 'self';", 0),
              0u);
  }
  // The finished page is checked for the escaped message in both of its places, the raw progress
  // and the list of steps.
  EXPECT_NE(http.Get("/runs/1")->body.find(
                "<pre id=\"progress\" class=\"progress\" tabindex=\"0\">Starting fake -s\n"
                "&lt;script&gt;progress()&lt;/script&gt; &amp; done\nDone.\n</pre>"),
            std::string::npos);
  EXPECT_NE(http.Get("/runs/1")->body.find(
                "<li class=\"step\">&lt;script&gt;progress()&lt;/script&gt; &amp; done</li>"),
            std::string::npos);
  EXPECT_NE(http.Get("/")->body.find(">&lt;script&gt;t&lt;/script&gt;</a>"), std::string::npos);
}

// Each kind of change is tried with wrong tokens first; then the files are checked, and one change
// is made with the right token to show that the requests were otherwise in order.
TEST_F(ServeTest, StateChangesNeedTheServersToken) {
  write_stand_in_plugin(plugin_folder());
  start(true);
  std::string token = this->token();
  // The near misses below are built from this length: 63 characters kept and the last one
  // replaced.
  ASSERT_EQ(token.size(), 64u);
  // The changes below need a task that exists, so that a refusal cannot be put down to a missing
  // one.
  httplib::Result saved = post("/plugins/fake", {{"token", token},
                                                 {"action", "save"},
                                                 {"task_name", "Kept"},
                                                 {"controls", "4"},
                                                 {"c0", "v"}});
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->status, 303);

  struct Change {
    std::string path;
    httplib::Params fields;
  };
  // Running, saving, editing, deleting, cancelling and removing an output file. Run 1 does not
  // exist, yet 403 is expected for its cancel as well, so the token is checked before the run is
  // looked up.
  const std::vector<Change> changes = {
      {"/plugins/fake", {{"action", "run"}, {"controls", "4"}}},
      {"/plugins/fake", {{"action", "save"}, {"task_name", "Other"}, {"controls", "4"}}},
      {"/tasks/Kept", {{"action", "run"}}},
      {"/tasks/Kept", {{"action", "save"}, {"controls", "4"}, {"c0", "changed"}}},
      {"/tasks/Kept", {{"action", "delete"}}},
      {"/runs/1/cancel", {{"action", "cancel"}}},
      {"/out/kept.pdb", {{"action", "delete"}}},
  };
  support::write_file(output_folder() + "/kept.pdb", "kept");
  // Taken before the attempts and compared after them, so that a partial edit would show.
  std::string params = support::read_file(tasks_folder() + "/Kept/params.in");
  for (const Change& change : changes) {
    // In turn no token at all, a short one, one with just its last character changed and one with
    // a character too many. The last two would pass a check that compares only the beginning.
    for (const std::string& given :
         {std::string(), std::string("0"), token.substr(0, 63) + "x", token + "0"}) {
      // A copy for each attempt: emplace adds to the fields, so tokens would pile up in a shared
      // set.
      httplib::Params fields = change.fields;
      if (!given.empty()) fields.emplace("token", given);
      httplib::Result answer = post(change.path, fields);
      ASSERT_TRUE(answer);
      // The fields are kept sorted by name and "action" comes first in each set, so the message
      // names the action that failed.
      EXPECT_EQ(answer->status, 403)
          << change.path << " " << change.fields.begin()->second << " " << given;
    }
  }
  EXPECT_EQ(client().Get("/runs/1")->status, 404);  // nothing ran
  EXPECT_EQ(support::read_file(tasks_folder() + "/Kept/params.in"), params);
  EXPECT_FALSE(support::exists(tasks_folder() + "/Other"));
  EXPECT_EQ(support::read_file(output_folder() + "/kept.pdb"), "kept");
  // A token in the address of a GET changes nothing either: GETs only read.
  EXPECT_EQ(client().Get(("/tasks/Kept?action=delete&token=" + token).c_str())->status, 200);
  EXPECT_TRUE(support::exists(tasks_folder() + "/Kept/params.in"));

  // The same delete that was refused above goes through with the right token, so the token was the
  // one thing in its way.
  httplib::Result deleted = post("/tasks/Kept", {{"token", token}, {"action", "delete"}});
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->status, 303);
  EXPECT_FALSE(support::exists(tasks_folder() + "/Kept"));
}

// One good file is downloaded exactly; then each path that leads to something hidden, linked,
// nested or outside has to look like a missing file.
TEST_F(ServeTest, DownloadsServeOnlyFilesOfTheOutputFolder) {
  start(true);
  // The length is given because the text has a zero byte after BOOK; without it the string would
  // end at 4 of its 8 bytes.
  const std::string database("BOOK\0\x01\x02\xff", 8);
  support::write_file(output_folder() + "/Book.pdb", database);
  support::write_file(output_folder() + "/.hidden", "hidden");
  support::write_file(home.file("secret.txt"), "secret");
  std::filesystem::create_directories(output_folder() + "/sub");
  support::write_file(output_folder() + "/sub/inner.pdb", "inner");
  // The link has a proper name inside the folder but leads to a file outside it, so a check of the
  // name alone would let it through.
  std::filesystem::create_symlink(home.file("secret.txt"), output_folder() + "/link.pdb");

  httplib::Client http = client();
  httplib::Result download = http.Get("/out/Book.pdb");
  ASSERT_TRUE(download);
  EXPECT_EQ(download->status, 200);
  EXPECT_EQ(download->body, database);
  // As an attachment the browser saves the file under its own name and does not try to show it.
  EXPECT_EQ(download->get_header_value("Content-Disposition"), "attachment; filename=\"Book.pdb\"");
  EXPECT_EQ(download->get_header_value("Content-Type"), "application/octet-stream");

  // The way out is written plainly, with an encoded slash, and with encoded dots in both letter
  // cases, since a check made before decoding would miss some of these. The %00 path would become
  // Book.pdb if the name were cut at the zero byte. /preview reads the same folder, so it has to
  // refuse the same names.
  const char* const refused[] = {
      "/out/../secret.txt",
      "/out/..%2Fsecret.txt",
      "/out/%2e%2e%2fsecret.txt",
      "/out/%2E%2E/secret.txt",
      "/out/link.pdb",
      "/out/.hidden",
      "/out/sub",
      "/out/sub%2Finner.pdb",
      "/out/sub/inner.pdb",
      "/out/%2Ftmp%2Fsecret.txt",
      "/out/Book.pdb%00.txt",
      "/out/",
      "/preview/..%2Fsecret.txt",
      "/preview/link.pdb",
      "/out/.",
      "/out/..",
  };
  for (const char* target : refused) {
    httplib::Result answer = http.Get(target);
    ASSERT_TRUE(answer) << target;
    EXPECT_EQ(answer->status, 404) << target;
    EXPECT_EQ(answer->body.find("secret\n"), std::string::npos) << target;
    EXPECT_EQ(answer->body.find("inner"), std::string::npos) << target;
  }
  // The start page lists the plain files of the output folder only.
  std::string home_page = http.Get("/")->body;
  // The file name is repeated inside the link in an unseen span, so each download link has its own
  // text.
  EXPECT_NE(home_page.find("<a href=\"/out/Book.pdb\" download class=\"button\">Download<span "
                           "class=\"unseen\"> Book.pdb</span></a>"),
            std::string::npos);
  EXPECT_EQ(home_page.find("link.pdb"), std::string::npos);
  EXPECT_EQ(home_page.find(".hidden"), std::string::npos);
}

// One task is followed through its whole life; its params.in is compared byte for byte after
// saving and after editing, as that is what the plug-in is given.
TEST_F(ServeTest, TasksAreSavedListedEditedRunAgainAndDeleted) {
  write_stand_in_plugin(plugin_folder());
  start(true);
  std::string token = this->token();
  // The name has blanks around it, and of the two boxes just the second is sent, so the first has
  // to be stored as unticked.
  httplib::Params fields = {{"token", token},  {"action", "save"}, {"task_name", "  Morning news "},
                            {"controls", "4"}, {"c0", "Morning"},  {"c1", "a\r\nb\r\n"},
                            {"c2.1", "1"},     {"c3", "1"}};
  httplib::Result saved = post("/plugins/fake", fields);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 303);
  EXPECT_EQ(saved->get_header_value("Location"),
            "/tasks/Morning news?saved=1");  // decoded by the client
  // The text area is stored with count 3, two lines of value and the label: the line end after b
  // adds no empty line. The unsent first box gives 0 1, and each line ends in CRLF whatever the
  // plug-in's form used.
  const std::string stored =
      "[ Stand-in Task ]\r\nTEXT 2 100 20\r\nMorning\r\nName\r\nTEXTAREA 3 300 "
      "50 100\r\na\r\nb\r\nLines\r\n"
      "CHECKBOX 3 0 1\r\nFirst box\r\nSecond box\r\nOptions\r\nRADIO 3 "
      "1\r\nPelagra\r\nGeneric Doc\r\n"
      "Output Format\r\n";
  EXPECT_EQ(support::read_file(tasks_folder() + "/Morning news/params.in"), stored);
  // The task remembers its plug-in by name in a file of its own, as params.in does not say which
  // plug-in it is for.
  EXPECT_EQ(support::read_file(tasks_folder() + "/Morning news/plugin"), "fake\n");

  // The same name again, no name, a value beyond its maximum: refused, nothing
  // written.
  struct Refusal {
    // The field to replace, the value that spoils it and the message expected for it.
    std::string field, value, message;
  };
  // The too-long values are one past their limit: 65 for 64, 21 for 20, 101 for 100. The two radio
  // choices are 0 and 1, so 2 names none. A controls count that differs from the form's 4 means
  // that the page was made from another form.
  const std::vector<Refusal> refusals = {
      {"task_name", "Morning news", "there is a task named &quot;Morning news&quot; already"},
      {"task_name", "   ", "a task needs a name"},
      {"task_name", std::string(65, 'x'), "a task name has at most 64 characters"},
      {"c0", std::string(21, 'v'), "&quot;Name&quot; takes at most 20 characters"},
      {"c0", "two\nlines", "&quot;Name&quot; takes a single line"},
      {"c1", std::string(101, 'w'), "&quot;Lines&quot; takes at most 100 characters"},
      {"c3", "2", "no choice &quot;2&quot; in &quot;Output Format&quot;"},
      {"controls", "3", "the form has changed since the page was shown; reload the page"},
  };
  for (const Refusal& refusal : refusals) {
    httplib::Params changed = fields;
    // The old value is erased first because the fields may hold one name twice; emplace alone
    // would send both.
    changed.erase(refusal.field);
    changed.emplace(refusal.field, refusal.value);
    // A new name keeps the duplicate-name refusal out of the way, so the message has to come from
    // the field under test.
    if (refusal.field != "task_name") changed.find("task_name")->second = "Another";
    httplib::Result answer = post("/plugins/fake", changed);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400) << refusal.message;
    EXPECT_NE(answer->body.find("<p class=\"message\">" + refusal.message + "</p>"),
              std::string::npos)
        << answer->body;
  }
  // Still the one folder from the first save: a refused save leaves no empty or half-written task.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tasks_folder()), {}), 1);

  // Listed on the start page; its page shows the stored values.
  httplib::Client http = client();
  EXPECT_NE(http.Get("/")->body.find("<h3 class=\"card-title\"><a href=\"/tasks/Morning%20news\">"
                                     "Morning news</a></h3>\n<p class=\"meta\">fake</p>"),
            std::string::npos);
  std::string task_page = http.Get("/tasks/Morning%20news")->body;
  EXPECT_NE(task_page.find("value=\"Morning\""), std::string::npos);
  // HTML drops a newline that directly follows the opening textarea tag, so the page writes one
  // extra and a value that starts with an empty line is not shortened.
  EXPECT_NE(task_page.find(">\na\nb</textarea>"), std::string::npos);
  EXPECT_NE(task_page.find("name=\"c2.1\" value=\"1\" checked>"), std::string::npos);

  // Edited.
  httplib::Params edit = {{"token", token},  {"action", "save"}, {"controls", "4"},
                          {"c0", "Evening"}, {"c1", ""},         {"c2.0", "1"},
                          {"c3", "0"}};
  httplib::Result edited = post("/tasks/Morning%20news", edit);
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->status, 303);
  EXPECT_EQ(edited->get_header_value("Location"), "/tasks/Morning news?saved=1");
  // An empty text area is stored with count 1: just its label and no value line.
  const std::string edited_form =
      "[ Stand-in Task ]\r\nTEXT 2 100 20\r\nEvening\r\nName\r\nTEXTAREA 1 300 "
      "50 100\r\nLines\r\n"
      "CHECKBOX 3 1 0\r\nFirst box\r\nSecond box\r\nOptions\r\nRADIO 3 "
      "0\r\nPelagra\r\nGeneric Doc\r\n"
      "Output Format\r\n";
  EXPECT_EQ(support::read_file(tasks_folder() + "/Morning news/params.in"), edited_form);

  // Run again as saved: the plug-in is given the stored params.in.
  int id = run_number(post("/tasks/Morning%20news", {{"token", token}, {"action", "run"}}));
  ASSERT_EQ(id, 1);
  EXPECT_EQ(wait_for_run(id),
            "{\"state\": \"done\", \"progress\": \"Starting "
            "fake -s\\nWorking\\nDone.\\n\"" +
                no_counts + and_steps({{"step", "Working"}, {"step outcome", "Done."}}));
  // The plug-in's own copy equals the edited form, which shows that the run used the latest save.
  EXPECT_EQ(support::read_file(plugin_folder() + "/fake.params"), edited_form);
  EXPECT_NE(http.Get("/runs/1")->body.find("<h1>Run 1: Morning news</h1>"), std::string::npos);

  // Names that are no file names become safe folder names, and read back.
  for (const auto& [name, folder] :
       std::vector<std::pair<std::string, std::string>>{{"a/../b", "a%2F%2E%2E%2Fb"},
                                                        {"..", "%2E%2E"},
                                                        {".profile", "%2Eprofile"},
                                                        {"50%", "50%25"}}) {
    // A slash and these dots are %-escaped in the folder name, so it cannot lead elsewhere or be
    // hidden. The % sign is escaped as well, to %25, so that a folder name can be turned back into
    // one task name.
    fields.find("task_name")->second = name;
    httplib::Result answer = post("/plugins/fake", fields);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 303) << name;
    EXPECT_TRUE(support::exists(tasks_folder() + "/" + folder + "/params.in")) << name;
  }
  // Morning news and the four names just saved.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tasks_folder()), {}), 5);
  // A name that had climbed out of the tasks folder would have left a fourth entry here.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()), {}),
            3);  // tasks, out, plugins

  // Deleted.
  httplib::Result deleted = post("/tasks/Morning%20news", {{"token", token}, {"action", "delete"}});
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->status, 303);
  EXPECT_EQ(deleted->get_header_value("Location"), "/");
  EXPECT_FALSE(support::exists(tasks_folder() + "/Morning news"));
  EXPECT_EQ(http.Get("/tasks/Morning%20news")->status, 404);
  EXPECT_EQ(http.Get("/")->body.find("/tasks/Morning%20news"), std::string::npos);
  // Joined to the tasks folder, .. would mean the home folder itself, so the check after it makes
  // sure that this is still there.
  EXPECT_EQ(post("/tasks/..", {{"token", token}, {"action", "delete"}})->status, 404);
  EXPECT_TRUE(support::exists(home.path()));
}

// Progress is there while the task runs; a second task waits for the first.
TEST_F(ServeTest, ProgressShowsWhileATaskRunsAndTasksRunOneAtATime) {
  // The first round reports and returns; the second is held by its .wait entry, so run 1 stays in
  // a known state while the pages are read.
  write_fake_plugin(plugin_folder(), "fake",
                    {{"-n", "* Stand-in\n"},
                     {"-a", "Stand-in plug-in\n"},
                     {"-p", stand_in_form},
                     {"-s", "MESSAGE First step\nRETURN\n"},
                     {"-r0.wait", ""},
                     {"-r0", "MESSAGE Second step\nDONE\n"}});
  start(true);
  std::string token = this->token();
  httplib::Params fields = {{"token", token}, {"action", "run"}, {"controls", "4"}};
  ASSERT_EQ(run_number(post("/plugins/fake", fields)), 1);
  ASSERT_EQ(run_number(post("/plugins/fake", fields)), 2);
  httplib::Client http = client();
  // What /progress gives while run 1 is held: -r0 has been started, but its message has not come
  // yet. The steps list shows the plug-in's message and leaves out the "Starting" lines.
  const std::string running =
      "{\"state\": \"running\", \"progress\": \"Starting fake -s\\nFirst "
      "step\\nStarting fake -r0\\n\"" +
      no_counts + and_steps({{"step", "First step"}});
  const std::string waiting =
      "{\"state\": \"waiting\", \"progress\": \"Waiting for the task before "
      "this one to finish\\n\"" +
      no_counts + and_steps({{"step", "Waiting for the task before this one to finish"}});
  std::string first, second;
  // Polls until both answers match in the same round, for at most 30 seconds (3000 times 10 ms).
  // The texts start empty, so the loop runs at least once.
  for (int i = 0; i < 3000 && (first != running || second != waiting); ++i) {
    first = steady(http.Get("/runs/1/progress")->body);
    second = steady(http.Get("/runs/2/progress")->body);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Compared again after the loop, so that a wait that ran out prints the last texts seen.
  EXPECT_EQ(first, running);
  EXPECT_EQ(second, waiting);
  std::string run_page = http.Get("/runs/1")->body;
  // The data-progress attribute, present while the run is going, holds the address to poll.
  EXPECT_NE(run_page.find("<pre id=\"progress\" class=\"progress\" tabindex=\"0\" "
                          "data-progress=\"/runs/1/progress\">Starting fake -s\n"
                          "First step\nStarting fake -r0\n</pre>"),
            std::string::npos)
      << run_page;
  // Without scripts the page reloads itself every 2 seconds instead.
  EXPECT_NE(run_page.find("<noscript><meta http-equiv=\"refresh\" content=\"2\"></noscript>"),
            std::string::npos);

  // This file releases the held -r0 call. It stays in place, so run 2 gets through its own -r0
  // without another one.
  support::write_file(plugin_folder() + "/.fake-answers/-r0.go", "");
  EXPECT_EQ(
      wait_for_run(1),
      "{\"state\": \"done\", \"progress\": \"Starting fake -s\\nFirst step\\n"
      "Starting fake -r0\\nSecond step\\nDone.\\n\"" +
          no_counts +
          and_steps({{"step", "First step"}, {"step", "Second step"}, {"step outcome", "Done."}}));
  // Run 2 keeps its waiting line at the top, followed by the same steps as run 1, which it began
  // once that one was over.
  EXPECT_EQ(wait_for_run(2),
            "{\"state\": \"done\", \"progress\": \"Waiting "
            "for the task before this one to finish\\n"
            "Starting fake -s\\nFirst step\\nStarting fake "
            "-r0\\nSecond step\\nDone.\\n\"" +
                no_counts +
                and_steps({{"step", "Waiting for the task before this one to finish"},
                           {"step", "First step"},
                           {"step", "Second step"},
                           {"step outcome", "Done."}}));
  EXPECT_EQ(http.Get("/runs/1")->body.find("data-progress="),
            std::string::npos);  // over: no more polling
}

// A fetch shows its byte counter while the bytes come: the page server sends 40
// KiB and holds the rest back until the test has seen the counter.
TEST_F(ServeTest, AFetchShowsItsByteCounterWhileItRuns) {
  // Set by the test and read in the page server's thread, so it has to be atomic.
  std::atomic<bool> release{false};
  httplib::Server slow;
  slow.Get("/slow.bin", [&](const httplib::Request&, httplib::Response& response) {
    // A chunked answer carries no length, which is why bytes_total stays 0 in the counts below.
    response.set_chunked_content_provider(
        "application/octet-stream", [&](std::size_t offset, httplib::DataSink& sink) {
          // The provider is called again after each return. The first call, at offset 0, sends the
          // 40960 bytes; the next comes with a later offset and goes on to the wait.
          if (offset == 0) return sink.write(std::string(40960, 'x').data(), 40960);
          // The wait gives up after 30 seconds, so the serving thread cannot be held for ever.
          for (int i = 0; i < 3000 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          // Three more bytes bring the total to 40963, the number that the finished run has to
          // report.
          sink.write("end", 3);
          sink.done();
          return true;
        });
  });
  // The port is bound before the thread starts, because the plug-in's answer below needs the
  // address.
  int port = slow.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { slow.listen_after_bind(); });
  std::string address = "http://127.0.0.1:" + std::to_string(port) + "/slow.bin";
  write_fake_plugin(plugin_folder(), "fake",
                    {{"-n", "* Stand-in\n"},
                     {"-a", "Stand-in plug-in\n"},
                     {"-p", stand_in_form},
                     {"-s", "HTTP " + address + " page.tmp\nRETURN\n"},
                     {"-r0", "DONE\n"}});
  start(true);
  ASSERT_EQ(
      run_number(post("/plugins/fake", {{"token", token()}, {"action", "run"}, {"controls", "4"}})),
      1);
  // The expected answer up to the byte count. It ends right where the number begins, so the number
  // can be read from what follows.
  const std::string fetching =
      "{\"state\": \"running\", \"progress\": \"Starting fake -s\\n\", \"round\": 0, "
      "\"pages_done\": 0, \"pages_failed\": 0, \"pages_total\": 1, \"bytes\": ";
  httplib::Client http = client();
  // The live counts are redrawn as the bytes come, so they show some count up to the
  // 40 KiB sent (the length is not announced: no total).
  std::string seen;
  // 0 stands for "no count seen yet"; an answer that still says 0 bytes is polled again.
  long counted = 0;
  for (int i = 0; i < 3000 && counted == 0; ++i) {
    seen = steady(http.Get("/runs/1/progress")->body);
    // Just an answer that starts with the expected text is read. atol takes the digits and stops
    // at the comma, so "bytes": 16384, gives 16384.
    if (seen.rfind(fetching, 0) == 0) counted = std::atol(seen.c_str() + fetching.size());
    if (counted == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(counted, 0);
  // The rest is still held back, so a count above the 40960 sent would be wrong.
  EXPECT_LE(counted, 40960);
  // The exact count depends on when the answer was caught, so it is put back into the expected
  // text and everything else has to match.
  EXPECT_EQ(seen, fetching + std::to_string(counted) + ", \"bytes_total\": 0, \"elapsed\": E" +
                      and_steps({}));
  // Set after the checks above, as the fetch may finish as soon as the provider sees it.
  release = true;
  // The finished run replaces the live counter with a line naming the address, the target file and
  // the full size.
  EXPECT_EQ(wait_for_run(1),
            "{\"state\": \"done\", \"progress\": \"Starting fake -s\\nFetching " + address +
                " into page.tmp: 40963 bytes\\nStarting fake -r0\\nDone.\\n\"" + one_page_counts +
                and_steps({{"step", "Fetched " + address + " (40963 bytes)"},
                           {"step outcome", "Done."}}));
  // The server is stopped before the join; the thread stays in its listening loop until then.
  slow.stop();
  serving.join();
}

// The preview shows what pdbdump shows of the same file: a folio's objects, a
// doc's text, the header; a file the inspector cannot read gives its fault.
TEST_F(ServeTest, PreviewsShowWhatTheInspectorReads) {
  start(true);
  support::write_file(home.file("folio.txt"),
                      "LABEL Title\r\n\tX\t1\r\n\tY\t1\r\n\tTEXT \" <Quotes> & more \"\r\n");
  support::RunResult built = support::run_program(
      PROGRAM_FOLIOPRESS, {"folio.txt", output_folder() + "/Quotes.pdb", "Quotes"},
      {home.path(), "", {}, 60, ""});
  ASSERT_EQ(built.exit_status, 0) << built.out;
  // 0xBB and 0xAB are single Latin-1 bytes, to be shown on the page as two-byte UTF-8.
  support::write_file(home.file("doc.txt"), "Harbour <lights> & \xBBtides\xAB\n");
  built = support::run_program(PROGRAM_TEXTPRESS, {"doc.txt", output_folder() + "/Doc.pdb", "Doc"},
                               {home.path(), "", {}, 60, ""});
  ASSERT_EQ(built.exit_status, 0) << built.err;
  // A name that is listed like any other but whose content is too short to be a database.
  support::write_file(output_folder() + "/broken.pdb", "too short");

  // Runs pdbdump with the option, if there is one, in front of the file. With no option its output
  // is the header text that the page shows.
  auto inspected = [&](const std::string& option, const std::string& file) {
    std::vector<std::string> arguments = {output_folder() + "/" + file};
    if (!option.empty()) arguments.insert(arguments.begin(), option);
    return support::run_program(PROGRAM_PDBDUMP, arguments).out;
  };
  // Builds the escaped form independently of the server's own code, so a mistake there cannot
  // cancel itself out in the comparison.
  auto escaped = [](std::string text, bool latin1) {
    std::string out;
    for (char character : text) {
      // A plain char may be signed, and a byte such as 0xBB would then be negative and fail the
      // test for 0x80 and above. Its two UTF-8 bytes are 0xC0 | 2 = 0xC2 and 0x80 | 0x3B = 0xBB.
      unsigned char byte = static_cast<unsigned char>(character);
      if (character == '&')
        out += "&amp;";
      else if (character == '<')
        out += "&lt;";
      else if (character == '>')
        out += "&gt;";
      else if (character == '"')
        out += "&quot;";
      else if (latin1 && byte >= 0x80)
        out += {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
      else
        out += character;
    }
    return out;
  };
  httplib::Client http = client();
  std::string folio = http.Get("/preview/Quotes.pdb")->body;
  EXPECT_NE(folio.find("<h4>Objects</h4>\n<pre class=\"folio\" tabindex=\"0\">" +
                       escaped(inspected("--objects", "Quotes.pdb"), false) + "</pre>\n"),
            std::string::npos)
      << folio;
  // A fixed text besides the comparison, which would also hold if the inspector and the page both
  // showed nothing.
  EXPECT_NE(folio.find("&lt;Quotes&gt; &amp; more"), std::string::npos);
  EXPECT_NE(folio.find("<pre class=\"header\" tabindex=\"0\">" +
                       escaped(inspected("", "Quotes.pdb"), false) + "</pre>"),
            std::string::npos);
  std::string doc = http.Get("/preview/Doc.pdb")->body;
  EXPECT_NE(doc.find("<h4>Text</h4>\n<pre class=\"doc-text\" tabindex=\"0\">" +
                     escaped(inspected("--text", "Doc.pdb"), false) + "</pre>\n"),
            std::string::npos)
      << doc;
  // Shows that the Latin-1 marks arrive as valid UTF-8: C2 BB and C2 AB.
  EXPECT_NE(doc.find("Harbour &lt;lights&gt; &amp; \xC2\xBBtides\xC2\xAB"), std::string::npos);
  std::string broken = http.Get("/preview/broken.pdb")->body;
  // The search ends at the colon, so the inspector's own reason may be worded in any way.
  EXPECT_NE(broken.find("<p class=\"fault\">The inspector cannot read the database: "),
            std::string::npos)
      << broken;
}

TEST_F(ServeTest, ARequestForAnotherHostNameIsRefused) {
  start(true);
  httplib::Client http = client();
  // Foreign names without and with a port, then the right address without its port, and localhost
  // with the wrong port: name and port both have to fit.
  for (const char* host : {"evil.example", "evil.example:80", "127.0.0.1", "localhost:1"}) {
    httplib::Result answer = http.Get("/", {{"Host", host}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400) << host;
    // The refusal must not hand out the token, since that is what allows changes.
    EXPECT_EQ(token_in(answer->body), "") << host;
  }
  std::string own = "localhost:" + std::to_string(server->port());
  EXPECT_EQ(http.Get("/", {{"Host", own}})->status, 200);
}

// A socket listening on a free port of 127.0.0.1, for the life of the object.
class BusyPort {
 public:
  // The port in the address is left at 0, so the system picks a free one, and getsockname then
  // writes the chosen number back into the same structure.
  BusyPort() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the room available and overwrites it with the size used, so it has
    // to be set beforehand and cannot be const.
    socklen_t length = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(socket_, 1);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    // The port comes back in network byte order.
    port_ = ntohs(address.sin_port);
  }
  // Closing the socket frees the port, so the object has to outlive the program that is meant to
  // find it taken.
  ~BusyPort() { ::close(socket_); }
  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

// The program is run directly and not through the fixture, because here it is expected to end with
// an error and not to serve.
TEST(ServeCommandLine, APortInUseOrAWrongPortIsReported) {
  support::TempDir home;
  BusyPort busy;
  std::string port = std::to_string(busy.port());
  support::RunResult result = support::run_program(
      PROGRAM_CLIPHOST,
      {"serve", "--port", port, "--tasks", home.file("tasks"), "--out", home.file("out")},
      {home.path(), "", {}, 60, ""});
  // A port that cannot be had ends with 1, while the wrong command lines below end with 2 and
  // print the usage text as well.
  EXPECT_EQ(result.exit_status, 1);
  // Nothing on standard output: the address must not be announced before the port is really held.
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "cliphost serve: cannot listen on 127.0.0.1:" + port +
                            ": Address already in use (another program uses "
                            "the port; choose another with "
                            "--port N)\n");

  // Taken from the server's own code, so the usage can be reworded without touching this test.
  const std::string usage = cliphost::serve::serve_usage_text;
  // One number above the range and one below it, an option without its value, and --bind, which is
  // not accepted.
  const std::vector<std::pair<std::vector<std::string>, std::string>> wrong = {
      {{"--port", "70000"},
       "cliphost serve: --port takes a number from 0 to 65535, not "
       "\"70000\"\n"},
      {{"--port", "-1"}, "cliphost serve: --port takes a number from 0 to 65535, not \"-1\"\n"},
      {{"--port"}, "cliphost serve: --port needs a value\n"},
      {{"--bind", "0.0.0.0"}, "cliphost serve: unknown argument --bind\n"},
  };
  for (const auto& [arguments, message] : wrong) {
    std::vector<std::string> words = {"serve"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    support::RunResult answer =
        support::run_program(PROGRAM_CLIPHOST, words, {home.path(), "", {}, 60, ""});
    EXPECT_EQ(answer.exit_status, 2) << message;
    EXPECT_EQ(answer.err, message + usage);
  }
}

// A build moves the current directory while pages look plug-ins up: every
// folder the server names is absolute, also when given relative.
TEST(ServeCommandLine, RelativeFoldersBecomeAbsolute) {
  support::TempDir home;
  std::filesystem::create_directories(home.file("plugins"));
  // The server runs in the home folder, so the three relative names have to be resolved against
  // it. ServeProcess adds serve and --port 0 itself.
  ServeProcess server(PROGRAM_CLIPHOST,
                      {"--tasks", "tasks", "--out", "out", "--plugins", "plugins"}, home.path());
  ASSERT_TRUE(server.listening());
  // Compared as a whole, which also fixes the order of the lines and that each folder is printed
  // in full.
  EXPECT_EQ(server.output(), "cliphost: serving http://127.0.0.1:" + std::to_string(server.port()) +
                                 "/\n  plug-ins from " + home.file("plugins") + "\n  tasks in " +
                                 home.file("tasks") + "\n  output to " + home.file("out") +
                                 "\nPress Ctrl-C to stop.\n");
  // An answered page first: the stop signal is caught only once the server is
  // serving.
  httplib::Client client("127.0.0.1", server.port());
  httplib::Result home_page = client.Get("/");
  ASSERT_TRUE(home_page);
  EXPECT_EQ(home_page->status, 200);
  EXPECT_EQ(server.stop(), 0);
}

// The whole path in one test: the form is posted, the page is fetched from a local server, the
// database is built, and then it is previewed and downloaded.
TEST_F(ServeTest, APageClipperRunShowsItsProgressAndPreviewsItsDatabase) {
  std::map<std::string, host_test::Page> story;
  // These 83 bytes are the size that the progress has to report, so a change to the page needs the
  // same change in the expected text.
  story["/story.html"].body =
      "<html><head><title>Story</title></head><body><p>First &amp; "
      "last.</p></body></html>";
  host_test::PageServer pages(story);
  start(false);
  std::string token = this->token("/plugins/pagegrab");
  std::string address = pages.address("/story.html");
  // The form has nine controls, but c0, c4 and c6 are not sent, nor are the unticked boxes of c7.
  // The name in c1 and the address in c2 both come back in the progress below.
  httplib::Params fields = {{"token", token},    {"action", "run"}, {"controls", "9"},
                            {"c1", "Story Doc"}, {"c2", address},   {"c3", "0"},
                            {"c5", "0"},         {"c7.8", "1"},     {"c7.9", "1"},
                            {"c7.12", "1"},      {"c8", "1"}};
  int id = run_number(post("/plugins/pagegrab", fields));
  ASSERT_EQ(id, 1);
  // The doc's name keeps its space, but in the file name this becomes an underscore.
  std::string database = output_folder() + "/Story_Doc.pdb";
  // The progress keeps the full wording with temporary files and the database's path, while the
  // steps give a shorter form that names just the file. The quotes around the doc's name are
  // escaped for JSON.
  EXPECT_EQ(wait_for_run(id),
            "{\"state\": \"done\", \"progress\": \"Starting pagegrab -s\\nFetching " + address +
                " into clip0000.tmp: 83 bytes\\nAnalyzing Page(s)...\\nStarting "
                "pagegrab -r0\\n"
                "Building doc database \\\"Story Doc\\\" from clipout.tmp\\nWrote " +
                database + "\\nDone.\\n\"" + one_page_counts +
                and_steps({{"step", "Fetched " + address + " (83 bytes)"},
                           {"step", "Analyzing Page(s)..."},
                           {"step", "Building the doc database \\\"Story Doc\\\""},
                           {"step", "Wrote Story_Doc.pdb to the output folder"},
                           {"step outcome", "Done."}}));
  httplib::Client http = client();
  std::string run_page = http.Get("/runs/1")->body;
  // The finished run's own page offers the file, so the user need not go back to the start page
  // for it.
  EXPECT_NE(run_page.find("<a href=\"/out/Story_Doc.pdb\" download class=\"button\">Download<span "
                          "class=\"unseen\"> Story_Doc.pdb</span></a>"),
            std::string::npos);
  // The doc's own bytes: 0xBB (the header marks of the generic doc) shown as
  // UTF-8.
  EXPECT_NE(run_page.find("<pre class=\"doc-text\" tabindex=\"0\">" + address +
                          "\n\n\xC2\xBB\xC2\xBBStory\n\n\nFirst &amp; "
                          "last.&lt;\xC2\xBB\xC2\xBB&gt;</pre>"),
            std::string::npos)
      << run_page;
  // The header part of the preview, with the doc's name as typed, space included.
  EXPECT_NE(run_page.find("name: &quot;Story Doc&quot;\ntype: "
                          "&quot;TEXt&quot;\ncreator: &quot;REAd&quot;\n"),
            std::string::npos);
  // The download has to be byte for byte the file that the run wrote.
  EXPECT_EQ(http.Get("/out/Story_Doc.pdb")->body, support::read_file(database));
}

}  // namespace
}  // namespace serve_test
