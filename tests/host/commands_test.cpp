// cliphost list, about and form, and the command-line and form-value mistakes it names.
#include <gtest/gtest.h>

#include <filesystem>

#include "cliphost/cliphost.h"
#include "tests/host/host_fixture.h"

namespace host_test {
namespace {

// Runs the built cliphost in a fresh temporary folder and compares its exit status, stdout and
// stderr with the text a user would see. The plug-ins are the kit's own, found beside the program
// or linked into a folder, or fakes whose form text the test writes itself to reach a given
// control or error. Exit status 0 is success, 1 a plug-in whose form cannot be read, and 2 a
// mistake in the command line or in a form value. The later tests build on the earlier ones: first
// forms are shown, then values are put into them.
const std::string fetchinst_about =
    "Universal File/Zip Installer\nVersion 2.12.00, May 16, 2006\n"
    "Linux edition, Quorvane desktop kit\n\n"
    "This module fetches palm-format files from\n"
    "the web or local path, extracting them from\n"
    "a zip file, if necessary, and installing them\n"
    "for the next HotSync\n";

// A line is the name, a tab and the menu name. The order is part of the expectation and is not
// alphabetical: pagegrab comes before fetchinst, and the fake plug-in comes last.
TEST(CliphostCommands, ListsThePluginsOfAFolderWithTheirMenuNames) {
  support::TempDir dir;
  link_plugins(dir.file("plugins"), {"fetchinst", "pagegrab"});
  write_fake_plugin(dir.file("plugins"), "myclip", {});
  support::RunResult result = run_cliphost({"--plugins", dir.file("plugins"), "list"}, dir.path());
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out,
            "pagegrab\t* Zoridezav Ivud Ozivedi\n"
            "fetchinst\t* Universal File/Zip Installer\n"
            "myclip\tStand-in plug-in\n");
  EXPECT_EQ(result.err, "");
}

// The plug-in starts inside its work folder, so a relative folder must still find it.
TEST(CliphostCommands, ARelativePluginFolderIsFoundFromTheWorkFolder) {
  support::TempDir dir;
  link_plugins(dir.file("plugins"), {"fetchinst"});
  // The links are made through the full path, but cliphost gets just the word "plugins", which is
  // relative to the folder it is started in.
  support::RunResult listed = run_cliphost({"--plugins", "plugins", "list"}, dir.path());
  EXPECT_EQ(listed.exit_status, 0);
  EXPECT_EQ(listed.out, "fetchinst\t* Universal File/Zip Installer\n");
  EXPECT_EQ(listed.err, "");
  support::RunResult about =
      run_cliphost({"--plugins", "plugins", "about", "fetchinst"}, dir.path());
  EXPECT_EQ(about.exit_status, 0);
  EXPECT_EQ(about.out, fetchinst_about);
  EXPECT_EQ(about.err, "");
}

TEST(CliphostCommands, FindsTheKitPluginsBesideItself) {
  support::TempDir dir;
  support::RunResult result = run_cliphost({"list"}, dir.path());
  EXPECT_EQ(result.exit_status, 0);
  // Looks for single lines instead of comparing the whole output, because the folder of the built
  // program may hold further plug-ins.
  for (const char* line : {"pagegrab\t* Zoridezav Ivud Ozivedi\n",
                           "tableclip\t* Spreadsheet/Database Converter (.CSV format)\n",
                           "fetchinst\t* Universal File/Zip Installer\n"})
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  // The builders beside it are no plug-ins.
  EXPECT_EQ(result.out.find("textpress"), std::string::npos);
}

TEST(CliphostCommands, AboutShowsTheAboutText) {
  support::TempDir dir;
  support::RunResult result = run_cliphost({"about", "fetchinst"}, dir.path());
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, fetchinst_about);
  EXPECT_EQ(result.err, "");
}

TEST(CliphostCommands, FormShowsEachControlAsAPersonReadsIt) {
  support::TempDir dir;
  FakeAnswers answers;
  // A control header is a word, the number of lines that belong to it, and its settings. The last
  // of those lines is the label: "DROPDOWN 3 1" owns First, Second and the label, and 1 selects
  // Second. "CHECKBOX 3 0 1" has a 0 or 1 for each of its two captions, so the second box is
  // ticked.
  answers.form =
      "[ Stand-in Task ]\n"
      "UPDATE 3\nstandin.exe\nhttp://www.quorvane.example/download/plugins/standin.zip\nUpdate It\n"
      "TEXT 2 200 32\nClipped Document\nFile Name on Palm\n"
      "NUMBER 2 70 5\n500\nWidth\n"
      "TEXTAREA 3 300 50 10000\nhttp://one\nhttp://two\nDownload URLs or Paths\n"
      "DROPDOWN 3 1\nFirst\nSecond\nClip each page from the...\n"
      "CHECKBOX 3 0 1\nAdd Date to Name\nAdd Time to Name\nOptions\n"
      "RADIO 3 0\nPelagra\nGeneric Doc\nOutput Format\n";
  write_fake_plugin(dir.file("plugins"), "standin", answers);
  support::RunResult result =
      run_cliphost({"--plugins", dir.file("plugins"), "form", "standin"}, dir.path());
  EXPECT_EQ(result.exit_status, 0);
  // The star marks the chosen entry by its index from 0, and boxes show their own state. Sizes
  // from the headers, such as 200 and 32, are left out.
  EXPECT_EQ(result.out,
            "[ Stand-in Task ]\n"
            "UPDATE   \"Update It\": standin.exe from "
            "http://www.quorvane.example/download/plugins/standin.zip\n"
            "TEXT     \"File Name on Palm\" = \"Clipped Document\"\n"
            "NUMBER   \"Width\" = \"500\"\n"
            "TEXTAREA \"Download URLs or Paths\" =\n"
            "           \"http://one\"\n"
            "           \"http://two\"\n"
            "DROPDOWN \"Clip each page from the...\" = 1\n"
            "           0 \"First\"\n"
            "         * 1 \"Second\"\n"
            "CHECKBOX \"Options\"\n"
            "           [ ] \"Add Date to Name\"\n"
            "           [x] \"Add Time to Name\"\n"
            "RADIO    \"Output Format\" = 0\n"
            "         * 0 \"Pelagra\"\n"
            "           1 \"Generic Doc\"\n");
}

TEST(CliphostCommands, ABrokenFormIsNamedLineByLine) {
  support::TempDir dir;
  FakeAnswers answers;
  answers.form = "[ Stand-in Task ]\nTEXT 2 100 20\nvalue\nName\nLABEL\nTEXT x\nRADIO 4 0\nOne\n";
  write_fake_plugin(dir.file("plugins"), "standin", answers);
  // Running needs the form as much as showing it does, so both commands must stop with the same
  // text and the same status 1.
  for (const char* command : {"form", "run"}) {
    support::RunResult result =
        run_cliphost({"--plugins", dir.file("plugins"), command, "standin"}, dir.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(
        result.err,
        "cliphost: standin -p: line 5: not a control header: \"LABEL\"\n"
        "cliphost: standin -p: line 6: bad count in \"TEXT x\"\n"
        "cliphost: standin -p: line 7: control \"RADIO 4 0\" runs past the end of the form\n");
    EXPECT_EQ(result.out, "");
  }
}

// Follows the messages about the command line itself, such as an unknown option. Mistakes about
// plug-ins, labels, values or task files come without it.
const std::string usage = cliphost::usage_text;

TEST(CliphostCommands, MistakesAreNamedAndNothingRuns) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // The rows go from command words and options to plug-in names and then to form values. A near
  // miss gets a suggestion and a distant one does not: "lst" leads to list, "fetch" to nothing.
  // Names are not matched across case, so TableClip is refused, with tableclip suggested. The 33
  // characters for the palm name are one more than the limit of 32.
  const Case cases[] = {
      {{}, usage},
      {{"list", "extra"}, "cliphost: list takes no word extra\n" + usage},
      {{"about", "pagegrab", "extra"}, "cliphost: about takes no word extra\n" + usage},
      {{"form"}, "cliphost: form needs a plug-in's name (see cliphost list)\n" + usage},
      {{"run-all"}, "cliphost: run-all needs a task folder\n" + usage},
      {{"fetch", "pagegrab"}, "cliphost: unknown command fetch\n" + usage},
      {{"lst"}, "cliphost: unknown command lst; did you mean list?\n" + usage},
      {{"runall", "tasks"}, "cliphost: unknown command runall; did you mean run-all?\n" + usage},
      {{"--quiet", "serve"}, "cliphost: serve comes first: cliphost serve [OPTION]...\n" + usage},
      {{"run", "pagegrab", "--colour"}, "cliphost: unknown option --colour\n" + usage},
      {{"run", "pagegrab", "--ot", "x"},
       "cliphost: unknown option --ot; did you mean --out?\n" + usage},
      {{"run", "pagegrab", "--verbos"},
       "cliphost: unknown option --verbos; did you mean --verbose?\n" + usage},
      {{"run", "pagegrab", "--out"}, "cliphost: --out needs a value\n" + usage},
      {{"run", "pagegrab", "--max-bytes", "lots"},
       "cliphost: --max-bytes takes a positive number, not \"lots\"\n" + usage},
      {{"run", "pagegrab", "--plugin-timeout", "0"},
       "cliphost: --plugin-timeout takes a number of seconds from 1 to 86400, not \"0\"\n" + usage},
      {{"run", "pagegrab", "--task", "a", "--save-task", "b"},
       "cliphost: --save-task and --task cannot be used together\n" + usage},
      {{"run", "textpress"}, "cliphost: no plug-in \"textpress\" in BIN (see cliphost list)\n"},
      {{"about", "nosuch"}, "cliphost: no plug-in \"nosuch\" in BIN (see cliphost list)\n"},
      {{"run", "pagegrb"}, "cliphost: no plug-in \"pagegrb\" in BIN; did you mean pagegrab?\n"},
      {{"form", "TableClip"},
       "cliphost: no plug-in \"TableClip\" in BIN; did you mean tableclip?\n"},
      {{"run", "../bin/pagegrab"},
       "cliphost: no plug-in \"../bin/pagegrab\" in BIN (see cliphost list)\n"},
      {{"run", "pagegrab", "--set", "File name on Palm=x"},
       "cliphost: the form has no label \"File name on Palm\"; did you mean \"File Name on "
       "Palm\"?\n"},
      {{"run", "pagegrab", "--set", "Download=x"},
       "cliphost: the form has no label \"Download\"; did you mean \"Download URLs or Paths\"?\n"},
      {{"run", "pagegrab", "--set", "Colour=red"},
       "cliphost: the form has no label \"Colour\" (see cliphost form PLUGIN)\n"},
      // The form's hint is no value to run with, as in serve's form.
      {{"run", "pagegrab"},
       "cliphost: Fill in \"Download URLs or Paths\": the text in brackets only says what goes "
       "there.\ncliphost: give it after the plug-in's name: cliphost run pagegrab VALUE...\n"},
      {{"run", "pagegrab", "http://[ insert URLs or file paths here on separate lines ]"},
       "cliphost: Fill in \"Download URLs or Paths\": the text in brackets only says what goes "
       "there.\ncliphost: give it after the plug-in's name: cliphost run pagegrab VALUE...\n"},
      {{"run", "tickerclip", "KELP", "TIDE"},
       "cliphost: \"Ticker Symbols\" takes one value, not 2 (quote a value holding blanks)\n"},
      {{"run", "skyclip", "Bayview"},
       "cliphost: \"5-Digit Zip Code\" takes digits only, not \"Bayview\"\n"},
      {{"run", "catalogclip", "x"},
       "cliphost: catalogclip's form has no field for x (set its values with --set "
       "\"LABEL=VALUE\")\n"},
      {{"run", "pagegrab", "--set", "Output Format"},
       "cliphost: --set needs LABEL=VALUE, not \"Output Format\"\n"},
      {{"run", "pagegrab", "--set", "Output Format=Skerrit"},
       "cliphost: no choice \"Skerrit\" in \"Output Format\" (choices: \"Pelagra\", \"Generic "
       "Doc\", or an index from 0)\n"},
      {{"run", "pagegrab", "--set", "Output Format=2"},
       "cliphost: no choice \"2\" in \"Output Format\" (choices: \"Pelagra\", \"Generic Doc\", "
       "or an index from 0)\n"},
      {{"run", "pagegrab", "--set", "Add Date to Name=yes"},
       "cliphost: the box \"Add Date to Name\" takes 0 or 1, not \"yes\"\n"},
      {{"run", "pagegrab", "--set", "Options=1"},
       "cliphost: \"Options\" is a group of boxes: set each box by its caption\n"},
      {{"run", "pagegrab", "--set", "File Name on Palm=" + std::string(33, 'x')},
       "cliphost: \"File Name on Palm\" takes at most 32 characters\n"},
      {{"run", "tableclip", "--set", "Maximum Column Width=wide"},
       "cliphost: \"Maximum Column Width\" takes digits only, not \"wide\"\n"},
      {{"run", "pagegrab", "--task", "missing.task"},
       "cliphost: cannot read the task file missing.task\n"},
  };
  // The plug-in messages name the folder of the built program, which is known only when the test
  // runs; BIN holds its place in the table.
  std::string bin = std::filesystem::path(PROGRAM_CLIPHOST).parent_path().string();
  for (const Case& c : cases) {
    support::TempDir dir;
    support::RunResult result = run_cliphost(c.arguments, dir.path());
    std::string expected = c.err;
    std::size_t at = expected.find("BIN");
    if (at != std::string::npos) expected.replace(at, 3, bin);
    // Prints the number of words in the command on failure, as a first hint to the row.
    EXPECT_EQ(result.exit_status, 2) << c.arguments.size();
    EXPECT_EQ(result.err, expected);
    EXPECT_EQ(result.out, "");
    // A refused command must leave no trace, not even an output folder. The fresh folder for each
    // case makes any file found here the work of that case.
    EXPECT_EQ(files_below(dir.path()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace host_test

namespace host_test {
namespace {

// Values after the plug-in's name fill its main field: the same databases as --set gives,
// and --set wins where both are given.
TEST(CliphostCommands, ValuesAfterThePluginFillItsMainField) {
  support::TempDir dir;
  support::write_file(dir.file("a.html"), "<title>A</title><p>Alpha page.</p>");
  support::write_file(dir.file("b.html"), "<title>B</title><p>Beta page.</p>");
  support::write_file(dir.file("t.csv"), "Part,Price\nBolt,0.10\n");
  struct Case {
    std::vector<std::string> by_value, by_set;
    std::string database;
  };
  // The two commands of a case write to different folders, v and s, so that both databases exist
  // for the comparison. In the third case b.html has to be left out: if it were added to a.html,
  // the database would differ from the one made by --set alone.
  const Case cases[] = {
      {{"run", "pagegrab", "a.html", "b.html", "--out", "v"},
       {"run", "pagegrab", "--set", "Download URLs or Paths=a.html", "--set",
        "Download URLs or Paths=b.html", "--out", "s"},
       "Clipped_Document.pdb"},
      {{"run", "tableclip", "t.csv", "--out", "v"},
       {"run", "tableclip", "--set", "CSV File Location (or URL)=t.csv", "--out", "s"},
       "Spreadsheet.pdb"},
      {{"run", "pagegrab", "b.html", "--set", "Download URLs or Paths=a.html", "--out", "v"},
       {"run", "pagegrab", "--set", "Download URLs or Paths=a.html", "--out", "s"},
       "Clipped_Document.pdb"},
  };
  for (const Case& c : cases) {
    support::RunResult by_value = run_cliphost(c.by_value, dir.path());
    support::RunResult by_set = run_cliphost(c.by_set, dir.path());
    EXPECT_EQ(by_value.exit_status, 0) << by_value.err;
    EXPECT_EQ(by_set.exit_status, 0) << by_set.err;
    std::string database = support::read_file(dir.file("v/" + c.database));
    // Without this check, two empty results would compare as equal below.
    EXPECT_FALSE(database.empty()) << c.database;
    EXPECT_EQ(database, support::read_file(dir.file("s/" + c.database))) << c.by_value[2];
    // The first and third cases make a database of the same name, so a leftover from one could
    // hide a failure in the other.
    std::filesystem::remove_all(dir.file("v"));
    std::filesystem::remove_all(dir.file("s"));
  }
  // Run once more for its message: the values that give way to --set are not dropped in silence.
  support::RunResult both = run_cliphost(
      {"run", "pagegrab", "b.html", "--set", "Download URLs or Paths=a.html"}, dir.path());
  EXPECT_NE(both.err.find("cliphost: --set gives \"Download URLs or Paths\"; the values after "
                          "the plug-in's name are left out\n"),
            std::string::npos);
  // The label as the form has it: a quote or backslash in it is shown as it is.
  FakeAnswers answers;
  // Once the C++ escapes are resolved, the label is C:\Paths "or" URLs. The header's count of 2
  // covers the value x and that label, and as the form's one field it is the main field that y
  // would fill.
  answers.form = "[ Stand-in Task ]\nTEXTAREA 2 300 50 10000\nx\nC:\\Paths \"or\" URLs\n";
  write_fake_plugin(dir.file("plugins"), "standin", answers);
  support::RunResult odd_label = run_cliphost(
      {"--plugins", dir.file("plugins"), "run", "standin", "y", "--set", "C:\\Paths \"or\" URLs=z"},
      dir.path());
  // The label stands between quotes in the message, yet its own quotes and backslash must come out
  // without added backslashes. The output is searched and not compared whole, as this run may
  // print other lines too.
  EXPECT_NE(odd_label.err.find("cliphost: --set gives \"C:\\Paths \"or\" URLs\"; the values "
                               "after the plug-in's name are left out\n"),
            std::string::npos)
      << odd_label.err;
}

}  // namespace
}  // namespace host_test
