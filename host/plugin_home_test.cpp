// The default plug-in folder in a build folder, an installed tree and an empty folder; the
// plug-ins of a folder, told by their description files.
#include "host/plugin_home.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "host/plugin_runner.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The host takes only a regular file with execute permission for a program, so the permission set
// here is what makes the planted file count.
void plant_program(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n";
  fs::permissions(path, fs::perms::owner_all);
}

// A program with its description beside it.
void plant_plugin(const fs::path& path, const std::string& description) {
  plant_program(path);
  // The ending is added to the whole name, as the host does when it looks for a description.
  std::ofstream(path.string() + ".plugin") << description;
}

TEST(DefaultPluginFolder, BesideFirstThenInstalledFolder) {
  const std::string installed = KIT_INSTALLED_PLUGIN_FOLDER;
  struct Case {
    const char* name;
    std::vector<std::string> programs;  // below the prefix
    std::string expected;               // below the prefix
  };
  // The installed results keep "bin/../" because default_plugin_folder joins the text and does not
  // shorten it; the comparison is of strings, not of folders.
  const Case cases[] = {
      {"build folder", {"bin/cliphost", "bin/pagegrab"}, "bin"},
      {"installed", {"bin/cliphost", installed + "/pagegrab"}, "bin/../" + installed},
      {"both: beside wins", {"bin/skyclip", installed + "/pagegrab"}, "bin"},
      {"only other programs beside", {"bin/cliphost", "bin/textpress"}, "bin"},
      {"undescribed program beside",
       {"bin/textpress", installed + "/pagegrab"},
       "bin/../" + installed},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    support::TempDir temp;
    const fs::path prefix_path = temp.path();
    fs::create_directories(prefix_path / "bin");
    // The kit's plug-ins are described; cliphost and the builders are not.
    for (const std::string& program : test.programs) {
      // Names tell which programs get a description; "bin/cliphost" contains "clip" too, so it is
      // excluded below.
      bool plugin =
          program.find("clip") != std::string::npos || program.find("grab") != std::string::npos;
      if (plugin && program != "bin/cliphost")
        plant_plugin(prefix_path / program, "order 1\n");
      else
        plant_program(prefix_path / program);
    }
    const std::string bin = (prefix_path / "bin").string();
    EXPECT_EQ(host::default_plugin_folder(bin), (prefix_path / test.expected).string());
  }
}

// The same folder is read twice: `kit` takes described programs only, `any` adds the others behind
// them.
TEST(PluginFolder, DescribedProgramsAreThePlugins) {
  support::TempDir temp;
  const fs::path folder = temp.path();
  // The comment line and the unknown word must not keep order and reader-view from being read.
  plant_plugin(folder / "second", "# a comment\norder 2\nreader-view yes\nfuture-word 7\n");
  // The CR must be gone before the number is read: "1\r" would be rejected, the order would stay
  // at its maximum, and "second" would come first.
  plant_plugin(folder / "first", "order 1\r\nreader-view no\r\n");
  // An empty description still makes a plug-in; its order stays at the maximum, so it follows
  // orders 1 and 2.
  plant_plugin(folder / "unordered", "");
  plant_program(folder / "textpress");
  // Order 0 would put this name first if a description alone were enough.
  std::ofstream(folder.string() + "/missing.plugin") << "order 0\n";  // no program
  // Written without execute permission, so its description does not help it, nor does `any`.
  std::ofstream(folder.string() + "/plain") << "not a program";
  std::ofstream(folder.string() + "/plain.plugin") << "order 0\n";
  host::PluginFolder kit{folder.string(), false}, any{folder.string(), true};
  EXPECT_EQ(host::find_plugins(kit), (std::vector<std::string>{"first", "second", "unordered"}));
  EXPECT_EQ(host::find_plugins(any),
            (std::vector<std::string>{"first", "second", "unordered", "textpress"}));
  EXPECT_EQ(host::plugin_path(kit, "second"), folder.string() + "/second");
  // plugin_path must refuse what find_plugins leaves out, or a name given directly would start an
  // undescribed program.
  EXPECT_EQ(host::plugin_path(kit, "textpress"), std::nullopt);
  EXPECT_EQ(host::plugin_path(any, "textpress"), folder.string() + "/textpress");
  EXPECT_EQ(host::plugin_path(kit, "missing"), std::nullopt);
  EXPECT_EQ(host::plugin_path(any, "plain"), std::nullopt);
  EXPECT_TRUE(host::takes_reader_view(folder.string() + "/second"));
  EXPECT_FALSE(host::takes_reader_view(folder.string() + "/first"));
  // Without a reader-view line, or without a description at all, the answer is no.
  EXPECT_FALSE(host::takes_reader_view(folder.string() + "/unordered"));
  EXPECT_FALSE(host::takes_reader_view(folder.string() + "/textpress"));
}

}  // namespace
