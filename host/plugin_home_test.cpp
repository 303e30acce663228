// The default plug-in folder in a build folder, an installed tree and an empty folder.
#include "host/plugin_home.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void plant_program(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n";
  fs::permissions(path, fs::perms::owner_all);
}

TEST(DefaultPluginFolder, BesideFirstThenInstalledFolder) {
  const std::string installed = KIT_INSTALLED_PLUGIN_FOLDER;
  struct Case {
    const char* name;
    std::vector<std::string> programs;  // below the prefix
    std::string expected;               // below the prefix
  };
  const Case cases[] = {
      {"build folder", {"bin/cliphost", "bin/pagegrab"}, "bin"},
      {"installed", {"bin/cliphost", installed + "/pagegrab"}, "bin/../" + installed},
      {"both: beside wins", {"bin/skyclip", installed + "/pagegrab"}, "bin"},
      {"only other programs beside", {"bin/cliphost", "bin/textpress"}, "bin"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    support::TempDir temp;
    const fs::path prefix_path = temp.path();
    fs::create_directories(prefix_path / "bin");
    for (const std::string& program : test.programs) plant_program(prefix_path / program);
    const std::string bin = (prefix_path / "bin").string();
    EXPECT_EQ(host::default_plugin_folder(bin), (prefix_path / test.expected).string());
  }
}

}  // namespace
