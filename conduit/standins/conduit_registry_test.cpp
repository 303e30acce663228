// The stand-in registry file: reading, writing, and what makes it unreadable.
#include "conduit/standins/conduit_registry.h"

#include <gtest/gtest.h>

#include "conduit/standins/hotsync_state.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Exercises the registry's parser, writer and lookup helpers, then the HotSync state file. The
// parsing tests hand text straight to parse_registry and compare what format_registry gives back,
// while the file tests work inside a TempDir. Each test builds its own registry or folder, so none
// depends on another having run.
TEST(ConduitRegistry, ReadsSettingsAndConduitsAndWritesThemBack) {
  const std::string text =
      "HotSync=/opt/palm/HotSync.exe\nOther=a=b\n\n[memo]\nType=1\nName=\n\n[a]]b]\nInfo=x\n";
  standins::ConduitRegistry registry;
  ASSERT_TRUE(standins::parse_registry(text, registry));
  ASSERT_EQ(registry.settings.size(), 2u);
  // The line splits at its first "=", so "Other=a=b" gives the key "Other" and the value "a=b".
  EXPECT_EQ(*standins::find_value(registry.settings, "Other"), "a=b");
  ASSERT_EQ(registry.conduits.size(), 2u);
  // The name runs up to the last bracket of the line: "[a]]b]" gives "a]]b".
  EXPECT_EQ(registry.conduits[1].creator, "a]]b");
  // An empty value still counts as present: find_value has to return a pointer to "" here, not
  // null.
  EXPECT_EQ(*standins::find_value(registry.conduits[0].values, "Name"), "");
  EXPECT_EQ(standins::find_conduit(registry, "a]]b"), 1);
  EXPECT_EQ(standins::find_conduit(registry, "todo"), -1);
  EXPECT_EQ(standins::format_registry(registry), text);

  // CR LF lines and missing blank lines read the same; writing is always the same form.
  ASSERT_TRUE(standins::parse_registry(
      "HotSync=/opt/palm/HotSync.exe\r\nOther=a=b\r\n[memo]\r\nType=1\r\nName=\r\n[a]]b]\r\nInfo=x",
      registry));
  // The registry still held the first parse, so equal text also shows that parsing again leaves no
  // duplicates behind.
  EXPECT_EQ(standins::format_registry(registry), text);
}

TEST(ConduitRegistry, SetValueReplacesOrAppends) {
  std::vector<standins::RegistryValue> values = {{"Type", "1"}, {"Name", "old"}};
  standins::set_value(values, "Name", "new");
  standins::set_value(values, "Info", "i");
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[1].value, "new");
  EXPECT_EQ(values[2].key, "Info");
}

TEST(ConduitRegistry, MalformedLinesMakeItUnreadable) {
  standins::ConduitRegistry registry;
  // In turn: no "=" among the settings, an empty key, no "=" inside a section, and a section
  // header that is never closed.
  for (const char* text : {"HotSync\n", "=value\n", "[memo]\nType 1\n", "[\n"}) {
    EXPECT_FALSE(standins::parse_registry(text, registry)) << text;
  }
  support::TempDir dir;
  EXPECT_TRUE(standins::read_registry(dir.file("missing.txt"), registry));
  // The same registry went through the failed parses above, and must come out empty for a missing
  // file.
  EXPECT_TRUE(registry.settings.empty() && registry.conduits.empty());
  EXPECT_FALSE(standins::read_registry(dir.path(), registry));  // a folder cannot be read
}

TEST(HotSyncStateFile, WordsAndMissingFile) {
  support::TempDir dir;
  const std::string path = dir.file("hotsync.txt");
  EXPECT_EQ(standins::read_hotsync_state(path), standins::HotSyncState::not_running);
  ASSERT_TRUE(standins::write_hotsync_state(path, standins::HotSyncState::synchronising));
  EXPECT_EQ(support::read_file(path), "synchronising\n");
  EXPECT_EQ(standins::read_hotsync_state(path), standins::HotSyncState::synchronising);
  support::write_file(path, "idle\r\n");
  EXPECT_EQ(standins::read_hotsync_state(path), standins::HotSyncState::idle);
  // Words match by exact case, so "Idle" is unreadable rather than idle.
  support::write_file(path, "Idle\n");
  EXPECT_EQ(standins::read_hotsync_state(path), standins::HotSyncState::unreadable);
}

}  // namespace
