// End-to-end runs of the built installer plug-in: its texts and the three script shapes.
#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "tests/support/plugin_task.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Text files on disk end each line in CR LF.
using platform::to_text_mode;

// The folder of dir becomes the working directory, which is how the program finds params.in and
// leaves status.out where the tests look for it. One argument is passed, so a test of a run
// without arguments has to call run_program itself.
support::RunResult run_fetchinst(const support::TempDir& dir, const std::string& mode) {
  support::RunOptions options;
  options.directory = dir.path();
  return support::run_program(PROGRAM_FETCHINST, {mode}, options);
}

// Builds params.in around the two inputs: the source sits on the line between FILE and its label,
// the archive member on the line between TEXT and its label. Both go in with plain line feeds,
// since the finished text is converted once as a whole. An empty value still leaves a blank line,
// so the label stays two lines below its keyword.
std::string params_for(const std::string& source, const std::string& file_in_archive) {
  return to_text_mode(
      "[ Unnamed File/Zip Download ]\n"
      "UPDATE 3\nfetchinst.exe\nhttp://www.quorvane.example/download/plugins/fetchinst.zip\n"
      "Update Download Plug-in\n"
      "FILE 2 300 200\n" +
      source +
      "\nURL/Path to prc, pdb, or Zip\n"
      "TEXT 2 150 200\n" +
      file_in_archive + "\nFile to get in Zip (blank for all)\n");
}

// Compared with standard output, so it keeps bare line feeds, unlike the file texts. The wording
// also differs from the query answer below, which has a version line and mentions a local path, so
// the two can't share one constant.
const std::string banner =
    "Universal File/Zip Installer\n"
    "Linux edition, Quorvane desktop kit\n"
    "\n"
    "This module fetches palm-format files from\n"
    "the web, extracting them from zip files, if\n"
    "necessary, installing them for the next HotSync\n";

// The first answer is a single line without a line end; the other two are CR LF text. The last has
// the layout that params_for builds, with hostdoc.zip and hostdoc.prc as values. The second value
// is not what a run without params.in uses: that run takes all files of the archive.
TEST(FetchinstModes, AnswersInDataOutWithDone) {
  support::expect_host_query_answers(
      support::PluginTask(PROGRAM_FETCHINST, {}),
      {"* Universal File/Zip Installer",
       to_text_mode("Universal File/Zip Installer\nVersion 2.12.00, May 16, 2006\n"
                    "Linux edition, Quorvane desktop kit\n\n"
                    "This module fetches palm-format files from\n"
                    "the web or local path, extracting them from\n"
                    "a zip file, if necessary, and installing them\n"
                    "for the next HotSync\n"),
       to_text_mode("[ Unnamed File/Zip Download ]\n"
                    "UPDATE 3\nfetchinst.exe\n"
                    "http://www.quorvane.example/download/plugins/fetchinst.zip\n"
                    "Update Download Plug-in\n"
                    "FILE 2 300 200\nhttp://www.quorvane.example/download/docs/hostdoc.zip\n"
                    "URL/Path to prc, pdb, or Zip\n"
                    "TEXT 2 150 200\nhostdoc.prc\nFile to get in Zip (blank for all)\n")});
}

TEST(FetchinstModes, ErrorLineWithoutLineEnd) {
  support::expect_error_line(support::PluginTask(PROGRAM_FETCHINST, {}),
                             "ERROR: Could not fetch requested file");
}

TEST(FetchinstModes, OtherArgumentsPrintTheBannerAndTouchNothing) {
  // The capital -S pins that the script mode -s is matched by case.
  for (const char* mode : {"", "-r0", "-r1", "-x", "-S"}) {
    support::TempDir dir;
    support::write_file(dir.file("status.out"), "old");
    support::RunOptions options;
    options.directory = dir.path();
    std::vector<std::string> arguments;
    // The empty mode stands for a run with no arguments at all; passing it on would test one empty
    // argument instead.
    if (*mode) arguments.push_back(mode);
    support::RunResult result = support::run_program(PROGRAM_FETCHINST, arguments, options);
    EXPECT_EQ(result.out, banner) << mode;
    EXPECT_EQ(support::read_file(dir.file("status.out")), "old") << mode;
    EXPECT_FALSE(support::exists(dir.file("data.out"))) << mode;
  }
}

// The test converts ending together with the lines before it, so ending is written with bare line
// feeds. The name becomes part of the test's name, so it must be unique in the table and hold just
// letters, digits and underscores.
struct ScriptCase {
  const char* name;
  std::string source;
  std::string file_in_archive;
  std::string ending;  // the script after the HTTP and MESSAGE lines
};

class FetchinstScript : public testing::TestWithParam<ScriptCase> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScriptCase; without it a failing case would be shown as raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

const std::string all_from_archive =
    "UNZIP downin.tmp\nINSTALL ziptmp\\*.pdb\nINSTALL ziptmp\\*.prc\nDONE\n";
const std::string single_file = "INSTALL downin.tmp\nDONE\n";

TEST_P(FetchinstScript, WholeScriptInOneRun) {
  const ScriptCase& c = GetParam();
  support::TempDir dir;
  support::write_file(dir.file("params.in"), params_for(c.source, c.file_in_archive));
  support::RunResult result = run_fetchinst(dir, "-s");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(support::read_file(dir.file("status.out")),
            to_text_mode("HTTP \"" + c.source + "\" downin.tmp\nMESSAGE Processing File...\n" +
                         c.ending));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FetchinstScript,
    testing::Values(
        ScriptCase{"capital_zip_is_archive", "http://example.com/files/BOOKS.ZIP", "",
                   all_from_archive},
        ScriptCase{"mixed_case_zip_is_archive", "C:\\downloads\\set.Zip", "", all_from_archive},
        ScriptCase{"five_characters_is_archive", "a.zip", "", all_from_archive},
        ScriptCase{"four_character_zip_is_single_file", ".zip", "", single_file},
        ScriptCase{"query_after_zip_is_single_file", "http://example.com/get.zip?x=1", "",
                   single_file},
        ScriptCase{"database_is_single_file", "http://example.com/city.pdb", "", single_file},
        ScriptCase{"application_ignores_file_in_archive", "app.prc", "hostdoc.prc", single_file},
        ScriptCase{"empty_source_is_single_file", "", "", single_file},
        ScriptCase{"named_file_from_archive", "http://example.com/docs.zip", "hostdoc.prc",
                   "UNZIP downin.tmp\nINSTALL ziptmp\\hostdoc.prc\nDONE\n"},
        ScriptCase{"subfolder_passes_through", "http://example.com/docs.zip", "manual/part 1.pdb",
                   "UNZIP downin.tmp\nINSTALL ziptmp\\manual/part 1.pdb\nDONE\n"},
        ScriptCase{"wildcard_passes_through", "http://example.com/docs.zip", "city*.pdb",
                   "UNZIP downin.tmp\nINSTALL ziptmp\\city*.pdb\nDONE\n"}),
    [](const testing::TestParamInfo<ScriptCase>& param_info) { return param_info.param.name; });

TEST(FetchinstScriptDefaults, WithoutParamsTheManualArchiveAndAllItsFiles) {
  support::TempDir dir;
  run_fetchinst(dir, "-s");
  EXPECT_EQ(support::read_file(dir.file("status.out")),
            to_text_mode("HTTP \"http://www.quorvane.example/download/docs/hostdoc.zip\" "
                         "downin.tmp\nMESSAGE Processing File...\n" +
                         all_from_archive));
}

// These labels differ from those of params_for just in the case of "path" and "zip". Neither value
// is taken, and the script is the same as without params.in. Were case ignored, the first line
// would fetch other.prc.
TEST(FetchinstScriptDefaults, LabelsCompareExactly) {
  support::TempDir dir;
  support::write_file(dir.file("params.in"),
                      to_text_mode("FILE 2 300 200\nother.prc\nURL/path to prc, pdb, or zip\n"
                                   "TEXT 2 150 200\nx.pdb\nFile to get in zip (blank for all)\n"));
  run_fetchinst(dir, "-s");
  EXPECT_EQ(support::read_file(dir.file("status.out")),
            to_text_mode("HTTP \"http://www.quorvane.example/download/docs/hostdoc.zip\" "
                         "downin.tmp\nMESSAGE Processing File...\n" +
                         all_from_archive));
}

}  // namespace
