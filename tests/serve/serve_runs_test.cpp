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

const std::string line_form =
    "[ Stand-in Task ]\n"
    "TEXT 2 100 20\nvalue\nName\n";

class ServeRunsTest : public ServeTest {
 protected:
  // Polls `path` until its body holds `part` (at most 30 seconds).
  bool eventually_shows(const std::string &path, const std::string &part) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      httplib::Result answer = client().Get(path.c_str());
      if (answer && answer->body.find(part) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(ServeRunsTest, CancelStopsAWaitingRunAndTheRunningPluginAndDeliversNothing) {
  write_fake_plugin(
      plugin_folder(), "fake",
      {{"-n", "* Stand-in\n"}, {"-p", line_form}, {"-s.wait", ""}, {"-s", "MAKEDOC x\nDONE\n"}});
  start(true);
  std::string token = this->token();
  httplib::Params fields = {{"token", token}, {"action", "run"}, {"controls", "1"}, {"c0", "v"}};
  ASSERT_EQ(run_number(post("/plugins/fake", fields)), 1);
  ASSERT_EQ(run_number(post("/plugins/fake", fields)), 2);
  ASSERT_TRUE(eventually_shows("/runs/1/progress", "Starting fake -s"));
  EXPECT_NE(client().Get("/runs/1")->body.find("<button type=\"submit\" id=\"cancel\" "
                                               "class=\"delete\">Cancel</button>"),
            std::string::npos);

  httplib::Result cancelled = post("/runs/2/cancel", {{"token", token}});
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled->status, 303);
  EXPECT_EQ(cancelled->get_header_value("Location"), "/runs/2");
  EXPECT_EQ(wait_for_run(2),
            "{\"state\": \"cancelled\", \"progress\": "
            "\"Waiting for the task before this one to "
            "finish\\nCancelled before it began.\\n\"" +
                no_counts);
  ASSERT_EQ(post("/runs/1/cancel", {{"token", token}})->status, 303);
  EXPECT_EQ(wait_for_run(1),
            "{\"state\": \"cancelled\", \"progress\": \"Starting fake -s\\n"
            "cliphost: fake -s wrote no answer (no status.out)\\nCancelled.\\n\"" +
                no_counts);
  EXPECT_TRUE(std::filesystem::is_empty(output_folder()));
  std::string page = client().Get("/runs/1")->body;
  EXPECT_NE(page.find("<a class=\"button\" id=\"retry\" "
                      "href=\"/runs/1/edit\">Edit and retry</a>"),
            std::string::npos);
  EXPECT_EQ(page.find("id=\"cancel\""), std::string::npos);
  EXPECT_EQ(post("/runs/9/cancel", {{"token", token}})->status, 404);
}

// A fetch that never gets its answer stops when the run is cancelled; the plug-in's next
// round never starts.
TEST_F(ServeRunsTest, CancelStopsAFetchInProgress) {
  std::map<std::string, host_test::Page> site;
  site["/never.html"].silent = true;
  host_test::PageServer pages(site);
  std::string address = pages.address("/never.html");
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
  for (int i = 0; i < 3000 && pages.requests().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(pages.requests(), std::vector<std::string>{"/never.html"});
  ASSERT_EQ(post("/runs/1/cancel", {{"token", token}})->status, 303);
  std::string over = wait_for_run(1);
  EXPECT_EQ(over.substr(0, over.find(", \"round\"")),
            "{\"state\": \"cancelled\", \"progress\": \"Starting fake -s\\ncliphost: the task was "
            "cancelled\\nCancelled.\\n\"");
  EXPECT_TRUE(std::filesystem::is_empty(output_folder()));
}

TEST_F(ServeRunsTest, AFailedRunShowsItsCauseFirstAndRetriesWithItsValues) {
  write_fake_plugin(
      plugin_folder(), "fake",
      {{"-n", "* Stand-in\n"}, {"-p", line_form}, {"-s", "ERROR: The <site> moved\n"}});
  start(true);
  std::string token = this->token();
  int id = run_number(post(
      "/plugins/fake", {{"token", token}, {"action", "run"}, {"controls", "1"}, {"c0", "typed"}}));
  ASSERT_EQ(id, 1);
  wait_for_run(id);
  std::string page = client().Get("/runs/1")->body;
  std::size_t body = page.find("</h1>\n");
  ASSERT_NE(body, std::string::npos) << page;
  EXPECT_EQ(page.substr(body + 6, page.find('\n', body + 6) - body - 5),
            "<p class=\"cause\" id=\"cause\">fake: ERROR: The &lt;site&gt; "
            "moved</p>\n");
  std::string edit = client().Get("/runs/1/edit")->body;
  EXPECT_NE(edit.find("<form method=\"post\" action=\"/plugins/fake\" "
                      "class=\"task-form\">"),
            std::string::npos);
  EXPECT_NE(edit.find("<input type=\"text\" id=\"c0\" name=\"c0\" "
                      "value=\"typed\" maxlength=\"20\" size=\"20\">"),
            std::string::npos);

  // The runs list names each run's task, plug-in, start, outcome and databases.
  std::string home_page = client().Get("/")->body;
  std::size_t row = home_page.find("<tr><td><a href=\"/runs/1\">1</a></td>");
  ASSERT_NE(row, std::string::npos);
  std::string line = home_page.substr(row, home_page.find('\n', row) - row);
  std::string started = line.substr(line.find("</td><td>fake</td><td>") + 22, 19);
  EXPECT_EQ(line,
            "<tr><td><a href=\"/runs/1\">1</a></td><td>(not "
            "saved)</td><td>fake</td><td>" +
                started +
                "</td><td><span class=\"state "
                "failed\">failed</span></td><td>none</td></tr>");
}

TEST_F(ServeRunsTest, OnlyPlainFilesDirectlyInTheOutputFolderAreDeleted) {
  write_fake_plugin(plugin_folder(), "fake", {{"-n", "* Stand-in\n"}, {"-p", line_form}});
  start(true);
  support::write_file(output_folder() + "/a.pdb", "a");
  support::write_file(home.file("outside.pdb"), "kept");
  std::filesystem::create_symlink(home.file("outside.pdb"), output_folder() + "/link.pdb");
  std::filesystem::create_directories(output_folder() + "/sub");
  support::write_file(output_folder() + "/sub/b.pdb", "b");
  std::string token = this->token("/");
  struct Case {
    std::string name;
    int status;
  };
  for (const Case &item : {Case{"link.pdb", 404}, Case{"sub", 404}, Case{"..%2Foutside.pdb", 404},
                           Case{"missing.pdb", 404}, Case{"a.pdb", 303}}) {
    httplib::Result answer = post("/out/" + item.name, {{"token", token}, {"action", "delete"}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, item.status) << item.name;
  }
  EXPECT_FALSE(support::exists(output_folder() + "/a.pdb"));
  EXPECT_TRUE(std::filesystem::is_symlink(output_folder() + "/link.pdb"));
  EXPECT_EQ(support::read_file(home.file("outside.pdb")), "kept");
  EXPECT_EQ(support::read_file(output_folder() + "/sub/b.pdb"), "b");
  support::write_file(output_folder() + "/c.pdb", "c");
  EXPECT_EQ(post("/out/c.pdb", {{"token", token.substr(1)}, {"action", "delete"}})->status, 403);
  EXPECT_EQ(post("/out/c.pdb", {{"token", token}, {"action", "rename"}})->status, 400);
  EXPECT_EQ(support::read_file(output_folder() + "/c.pdb"), "c");
}

TEST_F(ServeRunsTest, AFileFieldTakesAnUploadKeptWithTheRun) {
  write_fake_plugin(plugin_folder(), "fake",
                    {{"-n", "* Stand-in\n"},
                     {"-p", "[ Table ]\nFILE 2 250 200\n\nTable File\n"},
                     {"-s", "DONE\n"}});
  start(true);
  std::string form = client().Get("/plugins/fake")->body;
  EXPECT_NE(form.find("<form method=\"post\" action=\"/plugins/fake\" "
                      "enctype=\"multipart/form-data\" class=\"task-form\">"),
            std::string::npos);
  httplib::MultipartFormDataItems parts = {
      {"token", token(), "", ""},
      {"action", "run", "", ""},
      {"controls", "1", "", ""},
      {"c0", "/typed/path.csv", "", ""},
      {"c0.upload", "a,b\r\n1,2\r\n", "my list;\"x\".csv", "text/csv"}};
  int id = run_number(client().Post("/plugins/fake", parts));
  ASSERT_EQ(id, 1);
  EXPECT_EQ(wait_for_run(id),
            "{\"state\": \"done\", \"progress\": \"Starting fake -s\\nDone.\\n\"" + no_counts);
  std::string params = support::read_file(plugin_folder() + "/fake.params");
  std::size_t at = params.find("/cliphost-upload-");
  ASSERT_NE(at, std::string::npos) << params;
  std::size_t start = params.rfind('\n', at) + 1;
  std::string path = params.substr(start, params.find_first_of("\r\n", at) - start);
  EXPECT_EQ(path.substr(path.rfind('/')), "/my_list__x_.csv");
  EXPECT_EQ(support::read_file(path),
            "a,b\r\n1,2\r\n");  // kept while the run is listed
}

TEST_F(ServeRunsTest, ATemplateValueIsAHintAndARunStillHoldingItIsRefused) {
  const std::string hint = "http://[ insert URLs or file paths here on separate lines ]";
  write_fake_plugin(plugin_folder(), "fake",
                    {{"-n", "* Stand-in\n"},
                     {"-p", "[ Clip ]\nTEXTAREA 2 300 50 10000\n" + hint +
                                "\nDownload URLs or Paths\n"
                                "RADIO 3 0\nPelagra\nGeneric Doc\nOutput Format\n"},
                     {"-s", "DONE\n"}});
  start(true);
  const std::string fields_html =
      "<div class=\"control TEXTAREA\">\n<label for=\"c0\">Download URLs or "
      "Paths</label>\n"
      "<textarea id=\"c0\" name=\"c0\" cols=\"50\" rows=\"10\" "
      "maxlength=\"10000\" placeholder=\"" +
      hint + "\">\n</textarea>\n</div>\n";
  const std::string fault =
      "<p class=\"fault field-fault\" id=\"c0-fault\">Fill in &quot;Download "
      "URLs or Paths&quot;: the text in "
      "brackets only says what goes there.</p>\n";
  const std::string choices =
      "<fieldset class=\"control RADIO\" id=\"c1\">\n<legend>Output "
      "Format</legend>\n"
      "<label><input type=\"radio\" name=\"c1\" value=\"0\" checked> Pelagra "
      "<span class=\"reader-note\">(needs the "
      "maker's reader, Pelagra; keeps headings, rules, links and "
      "bookmarks)</span></label>\n"
      "<label><input type=\"radio\" name=\"c1\" value=\"1\"> Generic Doc <span "
      "class=\"reader-note\">(opens in every "
      "doc reader; plain text)</span></label>\n</fieldset>\n";
  std::string form = client().Get("/plugins/fake")->body;
  EXPECT_NE(form.find(fields_html + choices), std::string::npos) << form;

  std::string token = this->token();
  for (const std::string &value : {std::string(), hint, "http://a.example/\n" + hint}) {
    httplib::Result refused =
        post("/plugins/fake",
             {{"token", token}, {"action", "run"}, {"controls", "2"}, {"c0", value}, {"c1", "1"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400) << value;
    EXPECT_NE(refused->body.find(fault), std::string::npos) << refused->body;
  }
  EXPECT_EQ(client().Get("/runs/1")->status, 404);  // nothing ran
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
  httplib::Result saved_run = post("/tasks/Blank", {{"token", token}, {"action", "run"}});
  ASSERT_TRUE(saved_run);
  EXPECT_EQ(saved_run->status, 400);
  EXPECT_NE(saved_run->body.find(fault), std::string::npos);
}

TEST_F(ServeRunsTest, TheHandheldViewListsAFoliosObjectsAndDrawsItsFirstScreen) {
  start(true);
  support::write_file(home.file("folio.txt"),
                      "LABEL Title\r\n\tX\t1\r\n\tY\t1\r\n\tTEXT \" <Quotes> & more \"\r\n"
                      "LIST Items\r\n\tX\t10\r\n\tY\t30\r\n\tW\t100\r\n\tH\t50\r\n\tTEXT "
                      "\"one\"\r\n");
  support::RunResult built = support::run_program(
      PROGRAM_FOLIOPRESS, {"folio.txt", output_folder() + "/Quotes.pdb", "Quotes"},
      {home.path(), "", {}, 60, ""});
  ASSERT_EQ(built.exit_status, 0) << built.out;
  std::string page = client().Get("/handheld/Quotes.pdb")->body;
  std::size_t start = page.find("<div class=\"handheld\">"), end = page.find("</main>");
  ASSERT_NE(start, std::string::npos) << page;
  EXPECT_EQ(page.substr(start, end - start),
            "<div class=\"handheld\">\n"
            "<svg class=\"hh-folio\" viewBox=\"0 0 160 160\" width=\"320\" "
            "height=\"320\" role=\"img\" "
            "aria-label=\"first screen\">\n<rect class=\"hh-ground\" x=\"0\" "
            "y=\"0\" width=\"160\" height=\"160\"/>\n"
            "<text x=\"3\" y=\"10\"> &lt;Quotes&gt; &amp; more </text>\n"
            "<rect x=\"10\" y=\"30\" width=\"100\" height=\"50\"/>\n<text "
            "x=\"12\" y=\"39\">one</text>\n</svg>\n</div>\n"
            "<table class=\"folio-objects\">\n"
            "<tr><th>#</th><th>Kind</th><th>X</th><th>Y</th><th>W</th><th>H</"
            "th><th>Text</th></tr>\n"
            "<tr><td>0</td><td>LABEL</td><td>1</td><td>1</td><td>150</"
            "td><td>130</td><td> &lt;Quotes&gt; &amp; more "
            "</td></tr>\n<tr><td>1</td><td>LIST</td><td>10</td><td>30</"
            "td><td>100</td><td>50</td><td>one</td></tr>\n"
            "</table>\n");
  EXPECT_EQ(client().Get("/handheld/..%2Ffolio.txt")->status, 404);
}

// A connection to the server's port that sends `head` and then nothing more.
int slow_connection(int port, const std::string &head) {
  int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    ::close(socket);
    return -1;
  }
  ::send(socket, head.data(), head.size(), MSG_NOSIGNAL);
  return socket;
}

// Whether the server let the connection go (closed it, after a "400 Bad
// Request" or without an answer) within `milliseconds`.
bool closed_within(int socket, int milliseconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd item{socket, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&item, 1, static_cast<int>(left.count())) <= 0) return false;
    char bytes[512];
    if (::recv(socket, bytes, sizeof bytes, 0) <= 0) return true;
  }
}

TEST_F(ServeRunsTest, SlowClientsDoNotHoldTheServerAndLoseTheirConnectionAtTheHeaderDeadline) {
  write_fake_plugin(plugin_folder(), "fake", {{"-n", "* Stand-in\n"}, {"-p", line_form}});
  start(true);
  std::vector<int> slow;
  for (int i = 0; i < 30; ++i)
    slow.push_back(slow_connection(server->port(), "GET / HTTP/1.1\r\n"));
  // Other requests are answered while the thirty wait for the rest of their
  // heads.
  for (int i = 0; i < 10; ++i) {
    httplib::Result answer = client().Get("/");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
  }
  // One header line a second keeps no connection past the deadline of ten
  // seconds.
  std::string host = "Host: 127.0.0.1:" + std::to_string(server->port()) + "\r\n";
  int trickling = slow_connection(server->port(), "GET / HTTP/1.1\r\n" + host);
  bool closed = false;
  int lines = 0;
  for (; lines < 20 && !closed; ++lines) {
    ::send(trickling, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
    closed = closed_within(trickling, 1000);
  }
  EXPECT_TRUE(closed);
  EXPECT_LE(lines, 12);
  EXPECT_GE(lines, 8);
  for (int socket : slow) EXPECT_TRUE(closed_within(socket, 5000));
  for (int socket : slow) ::close(socket);
  ::close(trickling);
}

// A form as large as its text area allows is taken (45 addresses of 160 characters, 9 KB
// and more url-encoded); a body past the server's limit is refused at once, chunked or
// declared, and the server answers on.
TEST_F(ServeRunsTest, AFullFormIsTakenAndAHugeBodyRefused) {
  write_fake_plugin(plugin_folder(), "fake",
                    {{"-n", "* Stand-in\n"},
                     {"-p", "[ Stand-in Task ]\nTEXTAREA 2 300 50 10000\nhttp://a\nAddresses\n"}});
  start(true);
  std::string addresses;
  for (int i = 0; i < 45; ++i)
    addresses += "http://example.org/" + std::string(140, 'a' + i % 26) + "/page.html\r\n";
  std::string token = this->token();
  httplib::Params fields = {{"token", token},        {"action", "save"},
                            {"controls", "1"},      {"c0", addresses},
                            {"task_name", "Many"}};
  httplib::Result saved = post("/plugins/fake", fields);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 303) << saved->body;
  EXPECT_NE(support::read_file(tasks_folder() + "/Many/params.in").find(std::string(140, 'z')),
            std::string::npos);

  std::string host = "Host: 127.0.0.1:" + std::to_string(server->port()) + "\r\n";
  const std::string heads[] = {
      "POST /plugins/fake HTTP/1.1\r\n" + host +
          "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n",
      "POST /plugins/fake HTTP/1.1\r\n" + host +
          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 4294967296\r\n\r\n",
  };
  const std::string chunk = "100000\r\n" + std::string(1 << 20, 'x') + "\r\n";
  for (const std::string &head : heads) {
    int socket = slow_connection(server->port(), head);
    // 40 MiB offered while the answer is read; the server stops taking them past 16 MiB.
    std::thread sender([&] {
      for (int i = 0; i < 40; ++i)
        if (::send(socket, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) break;
    });
    std::string answer;
    char bytes[4096];
    ssize_t got;
    while ((got = ::recv(socket, bytes, sizeof bytes, 0)) > 0)
      answer.append(bytes, static_cast<std::size_t>(got));
    ::shutdown(socket, SHUT_RDWR);
    sender.join();
    ::close(socket);
    EXPECT_EQ(answer.substr(0, answer.find('\r')), "HTTP/1.1 413 Payload Too Large") << head;
  }
  httplib::Result home_page = client().Get("/");
  ASSERT_TRUE(home_page);
  EXPECT_EQ(home_page->status, 200);
}

TEST_F(ServeRunsTest, CtrlCCancelsTheWaitingRunsAndTheRunningOneAfterItsGrace) {
  std::filesystem::create_directories(plugin_folder());
  std::string started = home.file("started");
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
  for (int id = 1; id <= 3; ++id) ASSERT_EQ(run_number(post("/plugins/stuck", fields)), id);
  for (int i = 0; i < 3000 && support::read_file(started).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Stopped as Ctrl-C stops it: the server ends on its own, well before a kill
  // is needed.
  EXPECT_EQ(server->stop(), 0);
  EXPECT_EQ(server->errors(), "");
  std::string output = server->output();
  EXPECT_EQ(output.substr(output.rfind('\n', output.size() - 2) + 1), "cliphost: stopped\n");
  EXPECT_EQ(support::read_file(started),
            "-s\n");  // the waiting runs never started
  server.reset();
}

}  // namespace
}  // namespace serve_test
