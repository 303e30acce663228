// The mode-switch frame: what each switch writes, byte for byte, and what it leaves alone.
#include "plugins/common/plugin_frame.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "platform/standard_options.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace plugin {
namespace {

using support::read_file;

// Builds the plug-in that the tests below run. Its two handlers each add one letter to `calls`
// ("s" for -s, "0" for -r0), so a test can tell which ran, how often and in what order. The
// lambdas keep the raw pointer, so the string must outlive the description.
PluginDescription sample_plugin(std::string* calls) {
  PluginDescription plugin;
  plugin.banner = "Sample Module\nsecond line\n\nThis module does a thing.\n";
  plugin.menu_name = "* Sample";
  plugin.about = "Sample Module\nVersion 1\n";
  plugin.form.title = "[ Unnamed Sample ]";
  plugin.form.controls = {protocol::text_control(200, 32, "Sample", "Palm File Name")};
  plugin.error_line = page_fetch_error;
  plugin.start = [calls](const protocol::Workspace& workspace, const Console&) {
    *calls += "s";
    // Handlers write plain "\n"; the tests that run -s expect "\r\n" in status.out.
    workspace.write_status("HTTP x a.tmp\n");
    workspace.append_status("RETURN\n");
  };
  plugin.first_return = [calls](const protocol::Workspace&, const Console& console) {
    *calls += "0";
    console.err << "progress\n";
  };
  return plugin;
}

struct AnswerCase {
  const char* mode;
  const char* data_bytes;
};

TEST(PluginFrame, AnswersWriteDataThenExactlyDone) {
  // The menu name gets no line end, while each "\n" of the about text is expected as "\r\n". In
  // the form answer 200 and 32 are the first two arguments of text_control, and its two texts
  // follow on a line each.
  const AnswerCase cases[] = {
      {"-n", "* Sample"},
      {"-a", "Sample Module\r\nVersion 1\r\n"},
      {"-p", "[ Unnamed Sample ]\r\nTEXT 2 200 32\r\nSample\r\nPalm File Name\r\n"},
  };
  for (const AnswerCase& answer : cases) {
    SCOPED_TRACE(answer.mode);
    // A fresh folder for each case, so a file left by one switch cannot satisfy the check of the
    // next.
    support::TempDir dir;
    std::string calls;
    std::ostringstream out;
    // Output and error stream share one buffer, so a single empty check covers both.
    EXPECT_EQ(run_plugin(sample_plugin(&calls), answer.mode, {out, out}, {dir.path()}), 0);
    EXPECT_EQ(read_file(dir.file("data.out")), answer.data_bytes);
    EXPECT_EQ(read_file(dir.file("status.out")), "DONE");
    EXPECT_EQ(out.str(), "");
    // Answering a question about the plug-in must not start its work.
    EXPECT_EQ(calls, "");
  }
}

TEST(PluginFrame, ErrorSwitchReplacesStatusWithItsLine) {
  support::TempDir dir;
  // An earlier status is put in place first: if -e appended to it, the old lines would stand
  // before the error line and the comparison would fail.
  support::write_file(dir.file("status.out"), "HTTP x a.tmp\r\nRETURN\r\n");
  std::string calls;
  std::ostringstream out;
  run_plugin(sample_plugin(&calls), "-e", {out, out}, {dir.path()});
  EXPECT_EQ(read_file(dir.file("status.out")), "ERROR: Could not fetch requested page");
  EXPECT_FALSE(support::exists(dir.file("data.out")));
  EXPECT_EQ(out.str(), "");
}

TEST(PluginFrame, WorkingSwitchesCallTheirHandlers) {
  support::TempDir dir;
  std::string calls;
  std::ostringstream out, err;
  // One description serves both runs and both handlers add to the same string, so "s0" shows that
  // each ran once and in this order.
  PluginDescription plugin = sample_plugin(&calls);
  run_plugin(plugin, "-s", {out, err}, {dir.path()});
  EXPECT_EQ(read_file(dir.file("status.out")), "HTTP x a.tmp\r\nRETURN\r\n");
  run_plugin(plugin, "-r0", {out, err}, {dir.path()});
  EXPECT_EQ(calls, "s0");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "progress\n");  // the run's console is the one the frame was given
}

TEST(PluginFrame, UnknownOrMissingSwitchPrintsBannerAndTouchesNoFile) {
  // -r1 has no handler in the sample, so it is unknown to it; matching is exact.
  const char* const modes[] = {nullptr, "-x", "", "-r1", "-N", "-s ", "n", "-p2"};
  for (const char* mode : modes) {
    SCOPED_TRACE(mode ? mode : "(none)");
    support::TempDir dir;
    support::write_file(dir.file("params.in"), "old params");
    support::write_file(dir.file("data.out"), "old data");
    support::write_file(dir.file("status.out"), "old status");
    std::string calls;
    std::ostringstream out;
    run_plugin(sample_plugin(&calls), mode, {out, out}, {dir.path()});
    // On the console the banner keeps its plain "\n"; only the workspace files are expected with
    // "\r\n".
    EXPECT_EQ(out.str(), "Sample Module\nsecond line\n\nThis module does a thing.\n");
    EXPECT_EQ(read_file(dir.file("params.in")), "old params");
    EXPECT_EQ(read_file(dir.file("data.out")), "old data");
    EXPECT_EQ(read_file(dir.file("status.out")), "old status");
    EXPECT_EQ(calls, "");
    // Exactly the three files written above: a new file under another name would be caught here,
    // though the content checks would miss it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
  }
}

TEST(PluginFrame, HelpAndVersionPrintTheirTextAndTouchNoFile) {
  // The test program stands in for a plug-in: the texts carry the name it was started as.
  const std::string name = program_invocation_short_name;
  struct Case {
    const char* mode;
    std::string out;
  };
  // The expected texts come from the same functions a plug-in uses, so this test pins which text
  // each switch prints, not its wording.
  const Case cases[] = {{"--version", platform::version_line(name)},
                        {"--help", plugin_usage(name)}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.mode);
    support::TempDir dir;
    support::write_file(dir.file("status.out"), "old status");
    std::string calls;
    std::ostringstream out;
    EXPECT_EQ(run_plugin(sample_plugin(&calls), test.mode, {out, out}, {dir.path()}), 0);
    EXPECT_EQ(out.str(), test.out);
    EXPECT_EQ(read_file(dir.file("status.out")), "old status");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_EQ(calls, "");
  }
}

// run_plugin_main is given neither a folder nor a console, so the test makes the temporary folder
// the current one and catches std::cout.
TEST(PluginFrame, MainTakesOnlyTheFirstArgument) {
  support::TempDir dir;
  std::string calls;
  std::ostringstream out;
  PluginDescription plugin = sample_plugin(&calls);
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::streambuf* shown = std::cout.rdbuf(out.rdbuf());
  // Were "-x" looked at too, it would print a second banner, and the final comparison with one
  // banner would fail.
  const char* const with_mode[] = {"plugin", "-s", "-x"};
  run_plugin_main(plugin, 3, with_mode);
  const char* const bare[] = {"plugin"};
  run_plugin_main(plugin, 1, bare);
  // Must happen before `out` is destroyed, or std::cout would keep a pointer to a dead buffer.
  std::cout.rdbuf(shown);
  // The current directory belongs to the whole process, so later tests would otherwise run in this
  // folder.
  std::filesystem::current_path(previous);
  EXPECT_EQ(calls, "s");
  EXPECT_EQ(read_file(dir.file("status.out")), "HTTP x a.tmp\r\nRETURN\r\n");
  EXPECT_EQ(out.str(), plugin.banner);
}

TEST(PluginFrame, UnwritableWorkspaceWritesNothingAndDoesNotFail) {
  support::TempDir dir;
  std::string calls;
  std::ostringstream out;
  // The parent folders do not exist either, so no file can be opened there.
  protocol::Workspace missing{dir.file("no/such/folder")};
  EXPECT_EQ(run_plugin(sample_plugin(&calls), "-n", {out, out}, missing), 0);
  EXPECT_EQ(run_plugin(sample_plugin(&calls), "-e", {out, out}, missing), 0);
  // The count of 0 also shows that the missing folders were not created along the way.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

}  // namespace
}  // namespace plugin
