// The shared library as a caller sees it: the ordinal table, DecodeHookinErrorCode and
// the installer script entry points over the stand-in libraries.
#include "conduit/syncreg/syncreg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(SyncregExports, OrdinalTable) {
  struct Expected {
    int32_t ordinal;
    const char* name;
    // The exports have different signatures, so they are cast to the table's common pointer type.
    // The addresses are only compared here, never called.
    void (*address)();
  };
  const Expected expected[] = {
      {1, "InstallConduit", reinterpret_cast<void (*)()>(&InstallConduit)},
      {2, "UninstallConduit", reinterpret_cast<void (*)()>(&UninstallConduit)},
      {3, "DecodeHookinErrorCode", reinterpret_cast<void (*)()>(&DecodeHookinErrorCode)},
      {4, "InstallShieldInstallConduit",
       reinterpret_cast<void (*)()>(&InstallShieldInstallConduit)},
      {5, "InstallShieldUninstallConduit",
       reinterpret_cast<void (*)()>(&InstallShieldUninstallConduit)},
  };
  // Entries are compared by position, which pins the order of the table as well as its contents.
  for (std::size_t index = 0; index < 5; ++index) {
    EXPECT_EQ(syncreg_ordinal_table[index].ordinal, expected[index].ordinal);
    EXPECT_STREQ(syncreg_ordinal_table[index].name, expected[index].name);
    EXPECT_EQ(syncreg_ordinal_table[index].address, expected[index].address);
  }
  // A caller walking the table stops at ordinal 0, so the entry after the fifth must carry it.
  EXPECT_EQ(syncreg_ordinal_table[5].ordinal, 0);
}

TEST(SyncregExports, DecodeShowsTheTableTextAndAnswersTheBox) {
  struct DecodeCase {
    int32_t code;
    std::string shown;
  };
  // The rows sit on both sides of the range edges: -1000 and -1017 have a text of their own while
  // -999 and -1018 do not, and likewise -1201 and -1205 against -1200 and -1206. Code 0 must show
  // nothing.
  const DecodeCase cases[] = {
      {0, ""},
      {-1000, "syncreg.dll: Error: Unknown Conduit Manager error!\n\n"},
      {-1017, "syncreg.dll: Error: Conduit Manager, function no longer supported!\n\n"},
      {-1201, "syncreg.dll: Error: CondMgr.dll not included with installer!\n\n"},
      {-1205, "syncreg.dll: Error: HotSync in progress!\n\n"},
      {-999, "syncreg.dll: Unknown error occurred!\n\n"},
      {-1018, "syncreg.dll: Unknown error occurred!\n\n"},
      {-1200, "syncreg.dll: Unknown error occurred!\n\n"},
      {-1206, "syncreg.dll: Unknown error occurred!\n\n"},
      {1, "syncreg.dll: Unknown error occurred!\n\n"},
  };
  for (const DecodeCase& c : cases) {
    // Captured anew for each row, so one row's message cannot count towards the next.
    testing::internal::CaptureStderr();
    int32_t answer = DecodeHookinErrorCode(c.code);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown) << c.code;
    // An unknown code also shows a box and answers 1; only code 0 answers 0.
    EXPECT_EQ(answer, c.code == 0 ? 0 : 1) << c.code;
  }
}

// A support folder holding both stand-ins, which name a HotSync folder without libraries.
struct SupportFolder {
  // Must stay the first member: members are initialised in declaration order, and both paths below
  // are made from it.
  support::TempDir root;
  std::string support_dir = root.file("support");
  std::string conduit_dir = root.file("conduits");
  SupportFolder(const std::string& registry_conduits) {
    std::filesystem::create_directory(support_dir);
    std::filesystem::create_directory(conduit_dir);
    support::write_file(support_dir + "/CondMgr.dll", support::read_file(STANDIN_CONDMGR));
    support::write_file(support_dir + "/HsApi.dll", support::read_file(STANDIN_HSAPI));
    // The file begins with the HotSync line and the conduits follow, so tests can compare the
    // whole file with setting() plus the expected sections.
    support::write_file(support_dir + "/conduits.txt", setting() + registry_conduits);
  }
  // The "palm" folder is not created here, which leaves the support folder as the place where
  // HsApi.dll can be found.
  std::string setting() const { return "HotSync=" + root.file("palm") + "/HotSync.exe\n"; }
  std::string registry() const { return support::read_file(support_dir + "/conduits.txt"); }
};

// The section expected after a memo pad installation. Name holds the full path of the conduit
// file, and the display text is under Module.
std::string memo_registry(const std::string& conduit_dir) {
  return "\n[memo]\nType=1\nName=" + conduit_dir +
         "/memcn30.dll\nDirectory=memopad\nFile=memopad.dat\nRemote=MemoDB\n"
         "Module=Memo Pad (InstallShield v3)\nPriority=2\nInfo=Installed by InstallShield Version "
         "3\nIntegrate=0\n";
}

TEST(SyncregInstallShield, InstallsTheMemoPadConduitAfresh) {
  // The second pass starts with an older entry that names another file, so it shows that the old
  // entry is replaced.
  for (bool installed_before : {false, true}) {
    SCOPED_TRACE(installed_before ? "installed before" : "not installed before");
    SupportFolder folder(installed_before ? "\n[memo]\nType=1\nName=/old/memcn20.dll\n" : "");
    // The conduit file has to exist, or the installation ends before the registry is touched.
    support::write_file(folder.conduit_dir + "/memcn30.dll", "conduit");
    testing::internal::CaptureStderr();
    bool answer = InstallShieldInstallConduit("window", "source", folder.support_dir.c_str(),
                                              folder.conduit_dir.c_str(), "reserved");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(answer);
    // Comparing the whole file also rules out a leftover or second [memo] section.
    EXPECT_EQ(folder.registry(), folder.setting() + memo_registry(folder.conduit_dir));
  }
}

// The conduit folder is left empty, so the missing file is what gets reported. The null arguments
// show that the window, source and reserved texts may be absent.
TEST(SyncregInstallShield, FailureIsShownAndTheAnswerIsStillTrue) {
  SupportFolder folder("");
  testing::internal::CaptureStderr();
  bool answer = InstallShieldInstallConduit(nullptr, nullptr, folder.support_dir.c_str(),
                                            folder.conduit_dir.c_str(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "syncreg.dll: Error: conduit dll not found!\n\n");
  EXPECT_TRUE(answer);
  EXPECT_EQ(folder.registry(), folder.setting());
}

TEST(SyncregInstallShield, UninstallEntryDoesNothing) {
  // Starts with a memo entry, so that a removal would show as a changed registry.
  SupportFolder folder("\n[memo]\nType=1\n");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(InstallShieldUninstallConduit("a", "b", folder.support_dir.c_str(), "d", "e"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(folder.registry(), folder.setting() + "\n[memo]\nType=1\n");
  EXPECT_FALSE(support::exists(folder.support_dir + "/calls.log"));
}

TEST(SyncregCalls, OverlongPathsAreNotBuilt) {
  SupportFolder folder("");
  // 259 characters fit the path buffer; 260 do not.
  std::string name_that_fits(259 - folder.conduit_dir.size() - 1, 'c');
  // With a 100-character folder the name has 158 characters, and 100 + 1 + 158 is exactly 259.
  support::write_file(folder.conduit_dir + "/" + name_that_fits, "conduit");
  EXPECT_EQ(InstallConduit(folder.support_dir.c_str(), "long", folder.conduit_dir.c_str(),
                           name_that_fits.c_str(), "d", "f", "r", "n", 0, "i"),
            0);
  std::string name_too_long = name_that_fits + "c";
  // This file is written too, so the refusal below comes from the length and not from an absent
  // file.
  support::write_file(folder.conduit_dir + "/" + name_too_long, "conduit");
  EXPECT_EQ(InstallConduit(folder.support_dir.c_str(), "lon2", folder.conduit_dir.c_str(),
                           name_too_long.c_str(), "d", "f", "r", "n", 0, "i"),
            -1204);
}

}  // namespace
