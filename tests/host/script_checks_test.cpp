// What cliphost does with each kind of command script, through stand-in plug-ins: answers
// it refuses with a message, paths that would leave the work folder, and the builds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/host/database_file.h"
#include "tests/host/host_fixture.h"
#include "tests/host/page_server.h"

namespace host_test {
namespace {

// The file list is taken after cliphost has ended, so a test can show both what was left behind
// and that nothing else was created.
struct Outcome {
  support::RunResult result;
  std::vector<std::string> files;  // everything below the test folder afterwards
};

// Runs the stand-in's task with --work DIR/work --out DIR/out; "DIR" in the answers
// stands for the test folder.
Outcome run_standin(const support::TempDir& dir, FakeAnswers answers,
                    std::vector<std::string> extra = {}) {
  // `answers` is a copy, so the caller's scripts keep their "DIR". Only `status` is filled in, not
  // `form` or `shell`. Each search starts again at the front, so the loop ends only if the test
  // folder's own path does not contain "DIR".
  for (auto& [mode, status] : answers.status)
    for (std::size_t at; (at = status.find("DIR")) != std::string::npos;)
      status.replace(at, 3, dir.path());
  write_fake_plugin(dir.file("plugins"), "standin", answers);
  std::vector<std::string> arguments = {"--plugins", dir.file("plugins"), "run",   "standin",
                                        "--work",    dir.file("work"),    "--out", dir.file("out")};
  // Extra options come after the plug-in name and the folders, so cliphost has to accept options
  // behind the `run` command's arguments.
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  Outcome outcome;
  outcome.result = run_cliphost(arguments, dir.path());
  outcome.files = files_below(dir.path());
  return outcome;
}

// The same substitution for expected messages, with the same condition on `dir`. Both sides must
// go through it, or a message that quotes a path would not match.
std::string replaced(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, dir);
  return text;
}

TEST(ScriptChecks, FaultyAnswersEndTheTaskWithAMessage) {
  struct Case {
    std::map<std::string, std::string> status;
    std::string err;
  };
  const Case cases[] = {
      {{}, "Starting standin -s\ncliphost: standin -s wrote no answer (no status.out)\n"},
      {{{"-s", "MESSAGE Hello\nFETCH a b\nDONE\n"}},
       "Starting standin -s\ncliphost: standin -s: status.out line 2: unknown command \"FETCH\" "
       "in \"FETCH a b\"\n"},
      {{{"-s", "DONE now\n"}},
       "Starting standin -s\ncliphost: standin -s: status.out line 1: DONE takes no arguments "
       "in \"DONE now\"\n"},
      {{{"-s", "HTTP onlyone\n"}},
       "Starting standin -s\ncliphost: standin -s: status.out line 1: HTTP needs a source and "
       "a result file name in \"HTTP onlyone\"\n"},
      {{{"-s", "MAKEDOC clipout.tmp Clipped\n"}},
       "Starting standin -s\ncliphost: standin -s: status.out line 1: MAKEDOC needs a file name "
       "and a database name in double quotes in \"MAKEDOC clipout.tmp Clipped\"\n"},
      {{{"-s", "MAKEFOLIO out.tmp \"Name\" /t\n"}},
       "Starting standin -s\ncliphost: standin -s: status.out line 1: unknown option \"/t\" "
       "after the database name in \"MAKEFOLIO out.tmp \"Name\" /t\"\n"},
      {{{"-s", "ERROR: Could not fetch requested page"}},
       "Starting standin -s\nstandin: ERROR: Could not fetch requested page\n"},
      {{{"-s", "MESSAGE Working...\n"}},
       "Starting standin -s\nWorking...\ncliphost: standin -s: the script ends without RETURN "
       "or DONE\n"},
      {{{"-s", "MESSAGE \x1b]0;title\x07\x1b[2J\x7f\n"}},
       "Starting standin -s\n?]0;title??[2J?\ncliphost: standin -s: the script ends without "
       "RETURN or DONE\n"},
      {{{"-s", "RETURN\n"}, {"-r0", "RETURN\n"}, {"-r1", "RETURN\n"}},
       "Starting standin -s\nStarting standin -r0\nStarting standin -r1\n"
       "cliphost: standin asked to be started again a third time\n"},
  };
  // A new folder for each case, so no status.out of an earlier case can be taken for an answer.
  for (const Case& c : cases) {
    support::TempDir dir;
    FakeAnswers answers;
    answers.status = c.status;
    Outcome outcome = run_standin(dir, answers);
    EXPECT_EQ(outcome.result.exit_status, 1) << c.err;
    // The whole text is compared, not a part of it, so any extra or reordered line fails the test.
    // Standard output must stay empty, as nothing was delivered.
    EXPECT_EQ(outcome.result.err, c.err);
    EXPECT_EQ(outcome.result.out, "");
  }
}

TEST(ScriptChecks, FetchesThatCannotBeMadeEndInTheErrorRun) {
  struct Case {
    std::string source, reason;
  };
  const Case cases[] = {
      {"ftp://files.example/a.pdb",
       "unsupported address (only http, https, file: and local paths)"},
      {"DIR/none.html", "no such file: DIR/none.html"},
      {"file:///DIR/none%2Ehtml", "no such file: /DIR/none.html"},
      // Only regular files of disk file systems are read: never a folder, a FIFO (which
      // would block the task), a device or the files of /proc.
      {"DIR", "cannot read DIR: not a regular file"},
      {"DIR/fifo", "cannot read DIR/fifo: not a regular file"},
      {"/dev/zero", "cannot read /dev/zero: not a regular file"},
      {"file:///proc/self/environ", "cannot read /proc/self/environ: not a regular file"},
      {"file:///etc/passwd%00.html",
       "refused local address (a control character in it): file:///etc/passwd%00.html"},
  };
  for (const Case& c : cases) {
    support::TempDir dir;
    // Made for every case, though only one reads it, so that the list of files expected below is
    // the same for all.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    FakeAnswers answers;
    // The script ends with DONE, yet the failed fetch must keep it from counting as done: cliphost
    // starts the plug-in with -e, and that answer gives the last line of the log.
    answers.status["-s"] = "HTTP \"" + c.source + "\" page.tmp\nDONE\n";
    answers.status["-e"] = "ERROR: Could not fetch requested file";
    Outcome outcome = run_standin(dir, answers);
    EXPECT_EQ(outcome.result.exit_status, 1);
    EXPECT_EQ(outcome.result.err, replaced("Starting standin -s\n"
                                           "Fetching " +
                                               c.source +
                                               " into page.tmp: failed\n"
                                               "cliphost: could not fetch " +
                                               c.source + ": " + c.reason +
                                               "\n"
                                               "standin: ERROR: Could not fetch requested file\n",
                                           dir.path()));
    // No page.tmp: a fetch that fails in the -s script leaves no result file. The list names files
    // only, so empty folders would not appear in it.
    EXPECT_EQ(outcome.files, (std::vector<std::string>{"fifo", "plugins/standin", "work/params.in",
                                                       "work/status.out"}));
  }
}

TEST(ScriptChecks, APluginThatHangsIsStopped) {
  support::TempDir dir;
  FakeAnswers answers;
  answers.shell["-s"] = "exec sleep 30";
  Outcome outcome = run_standin(dir, answers, {"--plugin-timeout", "1"});
  EXPECT_EQ(outcome.result.exit_status, 1);
  EXPECT_EQ(outcome.result.err,
            "Starting standin -s\ncliphost: standin -s did not finish within 1 seconds\n");
}

TEST(ScriptChecks, PathsThatLeaveTheWorkFolderAreRefused) {
  struct Case {
    std::string script;
    std::string err;
  };
  // HTTP result files must be plain names, so even a folder inside the work folder is refused, and
  // a backslash separates folders just as a slash does. For the other commands the expected
  // refusals concern leaving the work folder. With a pattern, as in ..\plugins\*, the message
  // quotes the folder part alone. A drive letter counts as an absolute path although the tests run
  // where paths have none.
  const Case cases[] = {
      {"HTTP \"DIR/page.html\" sub/page.tmp\nDONE\n",
       "cliphost: refused HTTP result file: the file name \"sub/page.tmp\" names a folder (only "
       "plain names are allowed)\n"},
      {"HTTP \"DIR/page.html\" ..\\page.tmp\nDONE\n",
       "cliphost: refused HTTP result file: the file name \"..\\page.tmp\" names a folder (only "
       "plain names are allowed)\n"},
      {"HTTP \"DIR/page.html\" ..\nDONE\n",
       "cliphost: refused HTTP result file: the path \"..\" leaves the work folder or has an "
       "empty part\n"},
      {"HTTP \"DIR/page.html\" DIR/stolen.tmp\nDONE\n",
       "cliphost: refused HTTP result file: the absolute path \"DIR/stolen.tmp\" leaves the work "
       "folder\n"},
      {"INSTALL ../plugins/standin\nDONE\n",
       "cliphost: could not install ../plugins/standin: refused INSTALL path: the path "
       "\"../plugins/standin\" leaves the work folder or has an empty part\n"},
      {"INSTALL ..\\plugins\\*\nDONE\n",
       "cliphost: could not install ..\\plugins\\*: refused INSTALL path: the path "
       "\"..\\plugins\" leaves the work folder or has an empty part\n"},
      {"INSTALL DIR/page.html\nDONE\n",
       "cliphost: could not install DIR/page.html: refused INSTALL path: the absolute path "
       "\"DIR/page.html\" leaves the work folder\n"},
      {"INSTALL C:\\page.html\nDONE\n",
       "cliphost: could not install C:\\page.html: refused INSTALL path: the absolute path "
       "\"C:\\page.html\" leaves the work folder\n"},
      {"UNZIP ../page.html\nDONE\n",
       "cliphost: refused UNZIP archive: the path \"../page.html\" leaves the work folder or has "
       "an empty part\n"},
      {"MAKEDOC ../page.html \"Stolen\"\nDONE\n",
       "cliphost: refused MAKEDOC file: the path \"../page.html\" leaves the work folder or has "
       "an empty part\n"},
      {"MAKEFOLIO DIR/page.html \"Stolen\"\nDONE\n",
       "cliphost: refused MAKEFOLIO file: the absolute path \"DIR/page.html\" leaves the work "
       "folder\n"},
  };
  for (const Case& c : cases) {
    support::TempDir dir;
    // The file that most scripts aim at really exists, so a refusal must come from the path check
    // and not from a missing file.
    support::write_file(dir.file("page.html"), "<p>mine</p>");
    FakeAnswers answers;
    answers.status["-s"] = c.script;
    Outcome outcome = run_standin(dir, answers);
    EXPECT_EQ(outcome.result.exit_status, 1) << c.script;
    // No "Fetching" line is expected for the HTTP cases: the result name is checked before
    // anything is fetched.
    EXPECT_EQ(outcome.result.err, "Starting standin -s\n" + replaced(c.err, dir.path()));
    EXPECT_EQ(outcome.files, (std::vector<std::string>{"page.html", "plugins/standin",
                                                       "work/params.in", "work/status.out"}));
  }
}

TEST(ScriptChecks, BuildsADocDatabaseUnderASafeFileName) {
  support::TempDir dir;
  // 25 bytes in all, the number in the expected "Fetching" line: 10 letters and spaces plus CR LF
  // make 12, and 11 plus CR LF make 13.
  support::write_file(dir.file("story.txt"), "First line\r\nSecond line\r\n");
  FakeAnswers answers;
  answers.status["-s"] = "HTTP \"file://DIR/story.txt\" text.tmp -o\nMESSAGE Reading...\nRETURN\n";
  // The database name is turned into a file name: the leading dot and both slashes become
  // underscores and the second dot stays, so ../Garden/Notes is written as _._Garden_Notes.pdb
  // inside the output folder. The INSTALL pattern matches nothing on purpose; that is logged but
  // does not make the task fail.
  answers.status["-r0"] = "MAKEDOC text.tmp \"../Garden/Notes\" -t\nINSTALL *.prc\nDONE\n";
  Outcome outcome = run_standin(dir, answers);
  EXPECT_EQ(outcome.result.exit_status, 0);
  EXPECT_EQ(outcome.result.err, replaced("Starting standin -s\n"
                                         "Fetching file://DIR/story.txt into text.tmp: 25 bytes\n"
                                         "Reading...\n"
                                         "Starting standin -r0\n"
                                         "Building doc database \"../Garden/Notes\" from text.tmp\n"
                                         "Wrote DIR/out/_._Garden_Notes.pdb\n"
                                         "Installed nothing: no file matches \"*.prc\"\n"
                                         "Done.\n",
                                         dir.path()));
  // Standard output carries just the path of the delivered file, while the progress goes to
  // standard error. The built database is delivered without an INSTALL that matches it.
  EXPECT_EQ(outcome.result.out, dir.file("out/_._Garden_Notes.pdb") + "\n");
  DatabaseFile database = read_database(dir.file("out/_._Garden_Notes.pdb"));
  // Stops the test here if the file could not be read, since the checks below would then compare
  // fields that were never filled.
  ASSERT_TRUE(database.readable);
  // Only the file name is changed; the name inside the database stays as the script gave it.
  EXPECT_EQ(database.name, "../Garden/Notes");
  EXPECT_EQ(database.type, "TEXt");
  EXPECT_EQ(database.creator, "PlGr");
  // The source had CR LF at its line ends; the text read back has LF alone.
  EXPECT_EQ(doc_text(database), "First line\nSecond line\n");
}

TEST(ScriptChecks, ABuildThatFailsEndsTheTask) {
  support::TempDir dir;
  FakeAnswers answers;
  // Nothing fetches missing.tmp, so the path passes the check on leaving the work folder and the
  // failure comes from the builder itself.
  answers.status["-s"] = "MAKEDOC missing.tmp \"Nothing\"\nDONE\n";
  Outcome outcome = run_standin(dir, answers);
  EXPECT_EQ(outcome.result.exit_status, 1);
  // The builder's own message comes first, with the full path of the file, then cliphost's line
  // with the builder's status. The DONE that follows in the script must not produce a "Done."
  // line.
  EXPECT_EQ(outcome.result.err,
            "Starting standin -s\n"
            "Building doc database \"Nothing\" from missing.tmp\n"
            "ERROR: Can't read file " +
                dir.file("work/missing.tmp") +
                "\n"
                "cliphost: the doc builder stopped with status 1\n");
  EXPECT_EQ(files_below(dir.file("out")), std::vector<std::string>{});
}

TEST(ScriptChecks, AfterAWebFetchLocalFilesAreOutOfReach) {
  support::TempDir dir;
  support::write_file(dir.file("secret.txt"), "mine");
  // The body is 26 bytes long, the number in the expected "Fetching" line.
  PageServer server({{"/page.html", Page{"<p>Links to secret.txt</p>"}}});
  FakeAnswers answers;
  // The web fetch and the local one have to be in different rounds: this shows that cliphost
  // remembers the fetch from the -s run when it handles the script of -r0.
  answers.status["-s"] = "HTTP " + server.address("/page.html") + " page.tmp\nRETURN\n";
  answers.status["-r0"] = "HTTP DIR/secret.txt stolen.tmp\nDONE\n";
  // Not expected to be used. If the refusal led to the error run, as a failed fetch in the -s
  // script does, this text would appear in the log and the comparison below would fail.
  answers.status["-e"] = "ERROR: Could not fetch requested page";
  Outcome outcome = run_standin(dir, answers);
  // The refused file is a missed page: an empty result file, as for a linked page.
  EXPECT_EQ(outcome.result.exit_status, 3);
  EXPECT_EQ(outcome.result.err,
            replaced("Starting standin -s\n"
                     "Fetching " +
                         server.address("/page.html") +
                         " into page.tmp: 26 bytes\n"
                         "Starting standin -r0\n"
                         "Fetching DIR/secret.txt into stolen.tmp: failed\n"
                         "cliphost: could not fetch DIR/secret.txt: a task that fetched from the "
                         "web cannot read local files\n"
                         "Done, 1 page missed.\n",
                     dir.path()));
  // stolen.tmp is in the list, and secret.txt is still in its place; the next check shows that
  // none of its text was copied.
  EXPECT_EQ(outcome.files,
            (std::vector<std::string>{"plugins/standin", "secret.txt", "work/page.tmp",
                                      "work/params.in", "work/status.out", "work/stolen.tmp"}));
  EXPECT_EQ(support::read_file(dir.file("work/stolen.tmp")), "");
}

}  // namespace
}  // namespace host_test
