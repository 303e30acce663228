// The delivered lists: kept per name, newest last, bounded, and never half written.
#include "host/delivered_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

// A failed read is recorded as a test failure and then stands in as an empty string, so an
// expected "" passes only when the read itself succeeded.
std::string recalled(const std::string& folder, const std::string& name) {
  platform::Result<std::string> lines = recall_delivered(folder, name);
  EXPECT_TRUE(lines) << lines.message();
  return lines ? *lines : std::string();
}

// The check is non-fatal: after a failed write the test goes on, and its later comparisons show
// what the list holds.
void remember(const std::string& folder, const std::string& name, const std::string& lines) {
  platform::Status kept = remember_delivered(folder, name, lines);
  EXPECT_TRUE(kept) << kept.message();
}

TEST(DeliveredItems, KeepsEachNamesListNewestLast) {
  support::TempDir dir;
  std::string folder = dir.file("state/quorvane/delivered");
  EXPECT_EQ(recalled(folder, "News"), "");  // nothing kept yet, and no folder
  // Gives a, b, c: the "\r" is dropped, the empty line passed over, and the last line counts
  // without its "\n".
  remember(folder, "News", "a\r\nb\n\nc");
  // The kept b moves behind c, and d, given twice, is stored once, which makes a, c, b, d.
  remember(folder, "News", "b\nd\nd\n");
  remember(folder, "News?", "x\tly\n");
  EXPECT_EQ(recalled(folder, "News"), "a\nc\nb\nd\n");
  EXPECT_EQ(recalled(folder, "News?"), "x ly\n");
  EXPECT_EQ(support::read_file(folder + "/News.txt"), "a\nc\nb\nd\n");
  EXPECT_NE(delivered_list_path(folder, "News?"), delivered_list_path(folder, "News!"));
  std::string outside = delivered_list_path(folder, "../x");  // stays in the folder
  // The 6 is the length of "/_._x-": the slash of "../x" has become "_", and the hash follows the
  // hyphen.
  EXPECT_EQ(outside.substr(0, folder.size() + 6), folder + "/_._x-");
  // The search starts just past the separator after the folder, so a further slash would mean a
  // subfolder.
  EXPECT_EQ(outside.find('/', folder.size() + 1), std::string::npos);
}

TEST(DeliveredItems, KeepsTheLastFiveThousand) {
  support::TempDir dir;
  std::string lines;
  // Items 0 to 5002 are three over the limit, so 0, 1 and 2 drop out and item 3 comes first.
  for (int i = 0; i < 5003; ++i) lines += "item " + std::to_string(i) + "\n";
  remember(dir.path(), "News", lines);
  std::string kept = recalled(dir.path(), "News");
  EXPECT_EQ(kept.substr(0, 7), "item 3\n");
  EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 5000);
}

// A list that cannot be written (a folder planted where it goes) is reported and left.
TEST(DeliveredItems, AFailedWriteLeavesTheList) {
  support::TempDir dir;
  remember(dir.path(), "News", "a\n");
  std::filesystem::create_directory(dir.file("Sport.txt"));
  platform::Status kept = remember_delivered(dir.path(), "Sport", "b\n");
  EXPECT_FALSE(kept);
  EXPECT_NE(kept.message().find("Sport.txt"), std::string::npos) << kept.message();
  EXPECT_EQ(recalled(dir.path(), "News"), "a\n");
}

TEST(DeliveredItems, FolderFromTheEnvironment) {
  struct Case {
    const char* state;  // null: unset
    std::string folder;
  } cases[] = {
      {"/var/tmp/state", "/var/tmp/state/quorvane/delivered"},
      {nullptr, "/home/ann/.local/state/quorvane/delivered"},
      {"", "/home/ann/.local/state/quorvane/delivered"},
      {"relative/state", "/home/ann/.local/state/quorvane/delivered"},
  };
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* state = std::getenv("XDG_STATE_HOME");
  // Copied before the first setenv, which may invalidate what getenv returned; afterwards the
  // pointer serves only to tell set from unset.
  std::string saved_state = state ? state : "";
  ::setenv("HOME", "/home/ann", 1);
  for (const Case& c : cases) {
    if (c.state)
      ::setenv("XDG_STATE_HOME", c.state, 1);
    else
      ::unsetenv("XDG_STATE_HOME");
    // A non-fatal check, so a mismatch still reaches the lines below that put the environment back
    // for later tests.
    EXPECT_EQ(delivered_folder(), c.folder) << (c.state ? c.state : "(unset)");
  }
  ::setenv("HOME", home.c_str(), 1);
  if (state)
    ::setenv("XDG_STATE_HOME", saved_state.c_str(), 1);
  else
    ::unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace host
