// cliphost against a local page server: each page or file the plug-in asks for lies in the
// work folder as the handheld reads it, and --keep-bytes leaves everything as fetched.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "tests/host/host_fixture.h"
#include "tests/host/page_server.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using host_test::Page;
using host_test::PageServer;

// Runs cliphost against pages served from this process and compares the files left in its work or
// output folder with the bytes expected there. A Fetched row holds one request, the page served
// and what the plug-in should find; run_fetches() turns the rows into the server's pages and a
// fake plug-in's script, and the first two tests check the same rows with translation on and off.
// The last two tests set up their own server, for a database download and for a compressed page.
struct Fetched {
  const char* file;  // in the work folder
  std::string target;
  Page page;
  std::string handheld;  // what the plug-in reads
};

// A Palm database fetched as fetchinst would: its name field and records hold bytes that
// look like UTF-8 and an ESC, and must stay as they are.
std::string small_pdb() {
  // Zero runs come from the count constructor, since appending a literal would stop at its first
  // zero byte.
  std::string pdb = "Caf\xC3\xA9 \x1B" + std::string(26, '\0');
  pdb += std::string(28, '\0') + "TEXtREAd" + std::string(8, '\0');
  // These five bytes are valid UTF-8 for é and ’; translated, they would shrink to two and the
  // comparison would fail.
  pdb += std::string(2, '\0') + "\xC3\xA9\xE2\x80\x99";
  return pdb;
}

std::vector<Fetched> fetched_files() {
  std::string latin =
      "<html><head><meta charset=\"ISO-8859-1\"><title>Caf\xE9</title></head>"
      "<body><p>M\xFCller &amp; S\xF6hne &rsquo;95</p></body></html>";
  // In Shift_JIS the brace is no punctuation here: 96 7B is one character, and 7B alone would be
  // "{". A reader that took bytes singly would leave a stray brace instead of "ri ben".
  std::string shift_jis =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
      "</head><body>\x93\xFA\x96{</body></html>";
  // Entities for characters beyond ASCII become single handheld bytes (&ldquo; 93, &#8364; 80,
  // &#x2014; 97), while &amp; stays, since a bare & would change the markup. The check mark has no
  // handheld code and becomes v, ESC turns into nothing and leaves "[2J", and the byte order mark
  // of the CSV goes while its CRLFs stay. The last row is a database that neither its address nor
  // its text/html label gives away, and it must still arrive unchanged.
  return {
      {"page0.tmp", "/utf8.html",
       Page{"<p>Caf\xC3\xA9 &ldquo;Men\xC3\xBC&rdquo; &#8364;5 &#x2014; \xE2\x9C\x93 \x1B[2J</p>"},
       "<p>Caf\xE9 \x93Men\xFC\x94 \x80"
       "5 \x97 v [2J</p>"},
      {"page1.tmp", "/latin.html", Page{latin, 200, "", "text/html"},
       "<html><head><meta charset=\"ISO-8859-1\"><title>Caf\xE9</title></head>"
       "<body><p>M\xFCller &amp; S\xF6hne \x92"
       "95</p></body></html>"},
      {"page2.tmp", "/sjis.html", Page{shift_jis, 200, "", "text/html"},
       "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
       "</head><body>ri ben</body></html>"},
      {"page3.tmp", "/table.csv",
       Page{"\xEF\xBB\xBFName,Ort\r\nM\xC3\xBCller,K\xC3\xB6ln\r\n", 200, "", "text/csv"},
       "Name,Ort\r\nM\xFCller,K\xF6ln\r\n"},
      {"page4.tmp", "/Guide.pdb", Page{small_pdb(), 200, "", "application/octet-stream"},
       small_pdb()},
      {"page5.tmp", "/get?id=7", Page{small_pdb(), 200, "", "text/html"}, small_pdb()},
  };
}

struct TaskRun {
  support::RunResult result;
  std::string work;
};

// The caller owns `dir` because the work folder is read after this function has returned and its
// server is gone.
TaskRun run_fetches(const support::TempDir& dir, const std::vector<std::string>& options) {
  std::map<std::string, Page> pages;
  // Pages are keyed by path without the query: "/get?id=7" is stored under "/get". With no "?"
  // find() gives npos and substr() keeps the whole target.
  for (const Fetched& f : fetched_files()) pages[f.target.substr(0, f.target.find('?'))] = f.page;
  PageServer server(pages);
  std::string script;
  for (const Fetched& f : fetched_files())
    script += "HTTP \"" + server.address(f.target) + "\" " + f.file + "\n";
  host_test::FakeAnswers answers;
  answers.form = "[ Stand-in Task ]\nTEXT 2 100 40\nvalue\nName\n";
  // The script has one HTTP line for each row, a quoted address and the file name to store the
  // page under, and ends with RETURN.
  answers.status["-s"] = script + "RETURN\n";
  answers.status["-r0"] = "DONE\n";
  host_test::write_fake_plugin(dir.file("plugins"), "standin", answers);
  // The value set for Name is UTF-8 and takes the place of the form's "value" line, so params.in
  // shows whether answers are translated as well as pages.
  std::vector<std::string> arguments = {
      "--plugins", dir.file("plugins"),
      "run",       "standin",
      "--work",    dir.file("work"),
      "--out",     dir.file("out"),
      "--set",     "Name=Caf\xC3\xA9 \xE2\x80\x9CNotes\xE2\x80\x9D"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return {host_test::run_cliphost(arguments, dir.path()), dir.file("work")};
}

TEST(HostPages, WhatThePluginReads) {
  support::TempDir dir;
  TaskRun run = run_fetches(dir, {});
  ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
  for (const Fetched& f : fetched_files())
    EXPECT_EQ(support::read_file(run.work + "/" + f.file), f.handheld) << f.target;
  EXPECT_EQ(support::read_file(run.work + "/params.in"),
            host_test::on_disk("[ Stand-in Task ]\nTEXT 2 100 40\nCaf\xE9 \x93Notes\x94\nName\n"));
}

TEST(HostPages, KeepBytesLeavesEverythingAsFetched) {
  support::TempDir dir;
  TaskRun run = run_fetches(dir, {"--keep-bytes"});
  ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
  // The expected bytes are the served body itself, so entities, ESC and the byte order mark must
  // all still be there.
  for (const Fetched& f : fetched_files())
    EXPECT_EQ(support::read_file(run.work + "/" + f.file), f.page.body) << f.target;
  EXPECT_EQ(support::read_file(run.work + "/params.in"),
            host_test::on_disk("[ Stand-in Task ]\nTEXT 2 100 40\nCaf\xC3\xA9 \xE2\x80\x9CNotes"
                               "\xE2\x80\x9D\nName\n"));
}

// fetchinst's download is a database whatever the server calls it: it is installed as
// fetched, byte for byte.
TEST(HostPages, FetchinstInstallsADatabaseAsFetched) {
  support::TempDir dir;
  // The label claims UTF-8 text; a translation that followed it would shorten the sequences in the
  // name and the record.
  PageServer server({{"/Guide.pdb", Page{small_pdb(), 200, "", "text/plain; charset=utf-8"}}});
  support::RunResult result = host_test::run_cliphost(
      {"run", "fetchinst", "--work", dir.file("work"), "--out", dir.file("out"), "--set",
       "URL/Path to prc, pdb, or Zip=" + server.address("/Guide.pdb")},
      dir.path());
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, dir.file("out") + "/Guide.pdb\n");
  EXPECT_EQ(support::read_file(dir.file("out") + "/Guide.pdb"), small_pdb());
}

// Answers come compressed when the client asks for it (cpp-httplib compresses text for a
// client that accepts gzip): cliphost asks, and the plug-in reads the page decompressed.
TEST(HostPages, CompressedAnswersAreTakenDecompressed) {
  support::TempDir dir;
  std::string page = "<p>" + std::string(4000, 'x') + " Caf\xC3\xA9</p>";
  // The handler writes this on a server thread; the test reads it after stop() and join(), so no
  // lock is needed.
  std::string accepted;
  httplib::Server server;
  server.Get("/page.html", [&](const httplib::Request& request, httplib::Response& response) {
    accepted = request.get_header_value("Accept-Encoding");
    response.set_content(page, "text/html");
  });
  // Binding comes before the script is written because the system picks the port, and the script
  // has to name it.
  int port = server.bind_to_any_port("127.0.0.1");
  // This check must stay ahead of the thread: a failed ASSERT returns at once, and destroying a
  // std::thread that is still joinable ends the whole program.
  ASSERT_GT(port, 0);
  std::thread thread([&] { server.listen_after_bind(); });
  host_test::FakeAnswers answers;
  answers.status["-s"] =
      "HTTP \"http://127.0.0.1:" + std::to_string(port) + "/page.html\" page.tmp\nRETURN\n";
  answers.status["-r0"] = "DONE\n";
  host_test::write_fake_plugin(dir.file("plugins"), "standin", answers);
  support::RunResult result =
      host_test::run_cliphost({"--plugins", dir.file("plugins"), "run", "standin", "--work",
                               dir.file("work"), "--out", dir.file("out")},
                              dir.path());
  // stop() makes listen_after_bind() return, without which join() would wait forever. Both come
  // before the next ASSERT so that a failed run cannot leave the thread joinable.
  server.stop();
  thread.join();
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_NE(accepted.find("gzip"), std::string::npos) << accepted;
  EXPECT_EQ(support::read_file(dir.file("work") + "/page.tmp"),
            "<p>" + std::string(4000, 'x') + " Caf\xE9</p>");
}

}  // namespace
