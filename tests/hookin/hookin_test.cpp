// Hookin end to end: the built program over the built registration library and the
// stand-in Conduit Manager and HotSync API, set up in temporary folders. Checks the whole
// message box output, the registry files, the HotSync state and the call logs.
#include "conduit/hookin/hookin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Starts the installer as a child process and compares its output, exit status and the files it
// leaves with strings built in the test. A test makes a Desktop, alters its files to set the
// scene, passes install_arguments() or a /u line to hookin(), and then builds the expected
// registry and call log from that same Desktop, because its paths are not fixed. The scene has to
// be set before the run, since the program works on those folders. A registration that is refused
// still exits with 0 and shows in stderr; 255 stands for mistakes in the arguments.
const std::string usage = hookin::usage_text;

// The caller passes the bare message. A blank line and the usage text follow it, and the box
// itself adds the last line break.
std::string hookin_box(const std::string& message) {
  return "Hookin.exe: " + message + "\n\n" + usage + "\n";
}
// The caller's text brings its own line break, so a box ends in two: one from the text and one
// from the box.
std::string syncreg_box(const std::string& text) { return "syncreg.dll: " + text + "\n"; }

// Expected when /u names a creator that is not in the registry and /o is not given with it.
const std::string not_installed_box =
    syncreg_box("Error: Conduit Manager, conduit not previously installed!\n");

// A desktop with a support folder (the installer's copies of both libraries), the
// HotSync manager's folder (its own copies and its state) and a folder with the conduit.
struct Desktop {
  // Has to stay the first member: members are initialised in the order of their declaration, and
  // the three paths below call root.file().
  support::TempDir root;
  std::string support_dir = root.file("support");
  std::string hotsync_dir = root.file("hotsync");
  std::string conduit_dir = root.file("conduits");

  Desktop() {
    for (const std::string& dir : {support_dir, hotsync_dir, conduit_dir})
      std::filesystem::create_directory(dir);
    // Both registries name the HotSync folder, so a path read through the support copy leads to
    // the second pair of libraries. HotSync.exe itself is not created; the tests need just the
    // folder part of that path.
    for (const std::string& dir : {support_dir, hotsync_dir}) {
      add_conduit_manager(dir);
      add_hotsync_api(dir);
      support::write_file(dir + "/conduits.txt", "HotSync=" + hotsync_dir + "/HotSync.exe\n");
    }
    // Idle is the starting point for the tests. As a successful run closes HotSync on the way,
    // finding "idle" again afterwards shows that it was started again.
    support::write_file(hotsync_dir + "/hotsync.txt", "idle\n");
    // The content is plain text because the installation does not need a loadable conduit. The
    // file does have to exist, or the run ends with "conduit dll not found!".
    support::write_file(conduit_dir + "/memcn30.so", "conduit");
  }

  // Copies, not links: each folder's library is its own and keeps its files beside it.
  static void add_conduit_manager(const std::string& dir) {
    support::write_file(dir + "/CondMgr.dll", support::read_file(STANDIN_CONDMGR));
  }
  static void add_hotsync_api(const std::string& dir) {
    support::write_file(dir + "/HsApi.dll", support::read_file(STANDIN_HSAPI));
  }

  std::string registry(const std::string& dir) const {
    return support::read_file(dir + "/conduits.txt");
  }
  std::string calls(const std::string& dir) const { return support::read_file(dir + "/calls.log"); }
  // A missing hotsync.txt has to read as an empty string: the case where HotSync does not run has
  // no such file and compares the state with "".
  std::string state() const { return support::read_file(hotsync_dir + "/hotsync.txt"); }

  // The order is the program's argument order, and tests overwrite entries by index. Messages
  // count from one, so index 0 is parameter 1 (support folder), index 3 is parameter 4 (conduit
  // file) and index 8 is parameter 9 (priority).
  std::vector<std::string> install_arguments(const std::string& priority = "2") const {
    return {support_dir,   "memo",   conduit_dir, "memcn30.so", "memopad",
            "memopad.dat", "MemoDB", "Memo Pad",  priority,     "Memo info"};
  }

  // Has to match the line the constructor writes to both conduits.txt files, as tests use it as
  // the text of an untouched registry.
  std::string hotsync_setting() const { return "HotSync=" + hotsync_dir + "/HotSync.exe\n"; }

  // The registry of the HotSync manager's copy once the memo conduit is installed.
  std::string installed_registry(const std::string& settings,
                                 const std::string& priority = "2") const {
    // The settings come first and must end in a line break, so that the "\n" before [memo] makes a
    // blank line. Name is the conduit folder and file joined with "/". Type=1 and Integrate=0 do
    // not come from the arguments; the program supplies them itself.
    return settings + "\n[memo]\nType=1\nName=" + conduit_dir +
           "/memcn30.so\nDirectory=memopad\nFile=memopad.dat\n" +
           "Remote=MemoDB\nModule=Memo Pad\nPriority=" + priority +
           "\nInfo=Memo info\nIntegrate=0\n";
  }

  // The settings calls of a successful installation of the memo conduit.
  std::string install_calls(const std::string& priority = "2") const {
    // Nine calls in the same order as the keys in installed_registry(). The order matters when a
    // step fails, because the keys set before it stay in the registry.
    return "CmInstallCreator memo 1 -> 0\n"
           "CmSetCreatorName memo " +
           conduit_dir +
           "/memcn30.so -> 0\n"
           "CmSetCreatorDirectory memo memopad -> 0\n"
           "CmSetCreatorFile memo memopad.dat -> 0\n"
           "CmSetCreatorRemote memo MemoDB -> 0\n"
           "CmSetCreatorModule memo Memo Pad -> 0\n"
           "CmSetCreatorPriority memo " +
           priority +
           " -> 0\n"
           "CmSetCreatorInfo memo Memo info -> 0\n"
           "CmSetCreatorIntegrate memo 0 -> 0\n";
  }
};

// What an idle HotSync manager sees around a change: asked, closed, later started again.
const std::string close_idle_hotsync =
    "HsCheckApiStatus -> 0\n"
    "HsGetSyncStatus (status 0) -> 0\n"
    "HsCheckApiStatus -> 0\n"
    "HsSetAppStatus 0 0 -> 0\n"
    "HsCheckApiStatus -> -1\n";
// The mirror image of closing: the check answers -1 while HotSync is down, HsSetAppStatus 1 starts
// it, and the next check answers 0. A log holds this block only where the run closed HotSync
// itself.
const std::string start_hotsync_again =
    "HsCheckApiStatus -> -1\n"
    "HsSetAppStatus 1 0 -> 0\n"
    "HsCheckApiStatus -> 0\n";

// A directory is needed only when an argument is a relative path. The limit of 60 seconds keeps a
// hanging program from blocking the test run.
support::RunResult hookin(const std::vector<std::string>& arguments,
                          const std::string& directory = "") {
  return support::run_program(PROGRAM_HOOKIN, arguments,
                              {.directory = directory, .timeout_seconds = 60});
}

// Takes front by value, so the caller's vector is left as it was. It also serves to append:
// with_front(ten, {"more"}) gives eleven arguments with "more" last.
std::vector<std::string> with_front(std::vector<std::string> front,
                                    const std::vector<std::string>& rest) {
  front.insert(front.end(), rest.begin(), rest.end());
  return front;
}

TEST(HookinInstall, IdleHotSyncIsClosedTheRegistryChangedAndHotSyncStartedAgain) {
  Desktop desktop;
  auto result = hookin(desktop.install_arguments());
  // Success is silent: no box on stderr and nothing on stdout.
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(desktop.registry(desktop.hotsync_dir),
            desktop.installed_registry(desktop.hotsync_setting()));
  // The path is asked for twice, first through the support copy and then through the copy in the
  // folder it named, so both logs begin with CmGetHotSyncExecPath. The settings have to lie
  // between closing and starting HotSync.
  EXPECT_EQ(desktop.calls(desktop.hotsync_dir), "CmGetHotSyncExecPath -> 0\n" + close_idle_hotsync +
                                                    desktop.install_calls() + start_hotsync_again);
  EXPECT_EQ(desktop.state(), "idle\n");
  // The support copy only told where HotSync lives; its registry is untouched.
  EXPECT_EQ(desktop.calls(desktop.support_dir), "CmGetHotSyncExecPath -> 0\n");
  EXPECT_EQ(desktop.registry(desktop.support_dir), desktop.hotsync_setting());
}

// HotSync that is not running is neither closed nor started, so the log goes straight from one
// check to the settings. A status that cannot be read is treated like a running synchronisation:
// the same box, and no change to the registry.
TEST(HookinInstall, HotSyncStatesOtherThanIdle) {
  struct StateCase {
    const char* what;
    std::string state_file;  // empty: no state file, HotSync does not run
    bool installed;
    std::string hotsync_calls;  // after CmGetHotSyncExecPath and before the settings
  };
  const std::vector<StateCase> cases = {
      {"not running", "", true, "HsCheckApiStatus -> -1\n"},
      {"not running, said so", "not running\n", true, "HsCheckApiStatus -> -1\n"},
      {"synchronising", "synchronising\n", false,
       "HsCheckApiStatus -> 0\nHsGetSyncStatus (status 1) -> 0\n"},
      {"state cannot be read", "starting\n", false,
       "HsCheckApiStatus -> 0\nHsGetSyncStatus -> -1\n"},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.what);
    Desktop desktop;
    // Removed first, so that an empty state_file really means no file and not an empty one.
    std::filesystem::remove(desktop.hotsync_dir + "/hotsync.txt");
    if (!c.state_file.empty())
      support::write_file(desktop.hotsync_dir + "/hotsync.txt", c.state_file);
    auto result = hookin(desktop.install_arguments());
    EXPECT_EQ(result.exit_status, 0);
    // Holds for the installed and the refused cases alike: the run must leave HotSync in the state
    // it found.
    EXPECT_EQ(desktop.state(), c.state_file);
    if (c.installed) {
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(desktop.registry(desktop.hotsync_dir),
                desktop.installed_registry(desktop.hotsync_setting()));
      EXPECT_EQ(desktop.calls(desktop.hotsync_dir),
                "CmGetHotSyncExecPath -> 0\n" + c.hotsync_calls + desktop.install_calls());
    } else {
      EXPECT_EQ(result.err, syncreg_box("Error: HotSync in progress!\n"));
      EXPECT_EQ(desktop.registry(desktop.hotsync_dir), desktop.hotsync_setting());
      EXPECT_EQ(desktop.calls(desktop.hotsync_dir),
                "CmGetHotSyncExecPath -> 0\n" + c.hotsync_calls);
    }
  }
}

TEST(HookinInstall, MissingConduitFileGivesMinus1204BeforeAnythingIsLoaded) {
  // The empty support folder proves the order of the checks. If a library were loaded first, that
  // round would report CondMgr.dll and not the conduit file.
  for (bool support_has_libraries : {true, false}) {
    SCOPED_TRACE(support_has_libraries ? "full support folder" : "empty support folder");
    Desktop desktop;
    std::filesystem::remove(desktop.conduit_dir + "/memcn30.so");
    if (!support_has_libraries) {
      std::filesystem::remove(desktop.support_dir + "/CondMgr.dll");
      std::filesystem::remove(desktop.support_dir + "/HsApi.dll");
    }
    auto result = hookin(desktop.install_arguments());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, syncreg_box("Error: conduit dll not found!\n"));
    // A library keeps its call log beside itself, so the absence of calls.log in both folders
    // shows that no call was made.
    EXPECT_FALSE(support::exists(desktop.support_dir + "/calls.log"));
    EXPECT_FALSE(support::exists(desktop.hotsync_dir + "/calls.log"));
    EXPECT_EQ(desktop.state(), "idle\n");
  }
}

// Where each library comes from: the support folder's Conduit Manager first, then the
// HotSync manager's copies when there are any.
TEST(HookinInstall, LoadOrder) {
  // Each case takes at most one library out of each folder and names the registry that then gets
  // the conduit. Without CondMgr.dll in the HotSync folder the support copy does the work and
  // writes its own registry; HsApi.dll may come from either folder without changing which registry
  // that is.
  struct LoadCase {
    const char* what;
    std::string support_library_missing;  // file removed from the support folder
    std::string hotsync_library_missing;  // file removed from the HotSync folder
    std::string message;
    std::string registry_changed;  // folder whose registry gets the conduit; empty: none
  };
  // These locals share the name of the support namespace. Calls such as support::exists still
  // compile, because lookup before "::" passes over variables.
  const std::string support = "support", hotsync = "hotsync";
  const std::vector<LoadCase> cases = {
      {"support without CondMgr.dll", "CondMgr.dll", "",
       "Error: CondMgr.dll not included with installer!\n", ""},
      {"HotSync folder without CondMgr.dll", "", "CondMgr.dll", "", support},
      {"HsApi.dll only in the support folder", "", "HsApi.dll", "", hotsync},
      {"HsApi.dll only in the HotSync folder", "HsApi.dll", "", "", hotsync},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Desktop desktop;
    if (!c.support_library_missing.empty())
      std::filesystem::remove(desktop.support_dir + "/" + c.support_library_missing);
    if (!c.hotsync_library_missing.empty())
      std::filesystem::remove(desktop.hotsync_dir + "/" + c.hotsync_library_missing);
    auto result = hookin(desktop.install_arguments());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, c.message.empty() ? "" : syncreg_box(c.message));
    std::string installed = desktop.installed_registry(desktop.hotsync_setting());
    // Both registries are compared in every case, so a conduit written to the wrong folder, or to
    // both, is caught as well.
    EXPECT_EQ(desktop.registry(desktop.support_dir),
              c.registry_changed == support ? installed : desktop.hotsync_setting());
    EXPECT_EQ(desktop.registry(desktop.hotsync_dir),
              c.registry_changed == hotsync ? installed : desktop.hotsync_setting());
    EXPECT_EQ(desktop.state(), "idle\n");
  }
  // A support folder without CondMgr.dll: the HotSync manager's copy is never used.
  Desktop desktop;
  std::filesystem::remove(desktop.support_dir + "/CondMgr.dll");
  hookin(desktop.install_arguments());
  EXPECT_FALSE(support::exists(desktop.hotsync_dir + "/calls.log"));
  // Removal loads the same library first and so fails with the same message, before it matters
  // whether memo is installed.
  auto removal = hookin({"/u", desktop.support_dir, "memo"});
  EXPECT_EQ(removal.err, syncreg_box("Error: CondMgr.dll not included with installer!\n"));
}

// The bytes of the HotSync API load as a library but lack the Conduit Manager's functions, which
// gives "invalid". Plain text cannot be loaded at all and is reported just like a missing file.
TEST(HookinInstall, SupportCondMgrThatIsNoConduitManager) {
  struct BadCase {
    const char* what;
    std::string library;  // bytes of the support folder's CondMgr.dll
    std::string message;
  };
  const std::vector<BadCase> cases = {
      {"a library without the entry points", support::read_file(STANDIN_HSAPI),
       "Error: invalid CondMgr.dll!\n"},
      {"not a library", "not a library", "Error: CondMgr.dll not included with installer!\n"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Desktop desktop;
    support::write_file(desktop.support_dir + "/CondMgr.dll", c.library);
    // Installing and removing can share one Desktop, since both stop before anything is changed.
    // The second list spells out its type because both elements of the braced list must have the
    // same type for the loop to deduce it.
    for (const auto& arguments : {desktop.install_arguments(),
                                  std::vector<std::string>{"/u", desktop.support_dir, "memo"}}) {
      auto result = hookin(arguments);
      EXPECT_EQ(result.exit_status, 0);
      EXPECT_EQ(result.err, syncreg_box(c.message));
    }
    EXPECT_FALSE(support::exists(desktop.hotsync_dir + "/calls.log"));
  }
}

TEST(HookinInstall, HotSyncApiInNeitherFolder) {
  Desktop desktop;
  std::filesystem::remove(desktop.support_dir + "/HsApi.dll");
  std::filesystem::remove(desktop.hotsync_dir + "/HsApi.dll");
  auto result = hookin(desktop.install_arguments());
  EXPECT_EQ(result.exit_status, 0);
  // The box writes the name as HSAPI.dll although the file is HsApi.dll; the text is compared
  // letter by letter.
  EXPECT_EQ(result.err, syncreg_box("Error: HSAPI.dll not found!\n"));
  EXPECT_EQ(desktop.registry(desktop.hotsync_dir), desktop.hotsync_setting());
}

TEST(HookinInstall, HotSyncExecPathForms) {
  struct PathCase {
    const char* what;
    std::string setting;  // the HotSync line of both registries, "" for none
    std::string message;
    bool installed_by_hotsync_copy;
  };
  // The folder is not known until a Desktop exists, so the table holds {hotsync} in its place. A
  // bare HotSync.exe names no folder, and the support copy then installs without a message, while
  // a missing path is an error that installs nothing.
  const std::vector<PathCase> cases = {
      {"program path ending in the .exe name",
       "HotSync=" + std::string("{hotsync}") + "/HotSync.exe\n", "", true},
      {"plain directory", "HotSync={hotsync}\n", "", true},
      {"plain directory with a final /", "HotSync={hotsync}/\n", "", true},
      {"program without a folder", "HotSync=HotSync.exe\n", "", false},
      {"no HotSync path", "", "Error: Conduit Manager, value not found!\n", false},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    Desktop desktop;
    std::string setting = c.setting;
    // Nine is the length of "{hotsync}". A setting without the mark, such as
    // "HotSync=HotSync.exe\n", is used as it stands.
    if (std::size_t at = setting.find("{hotsync}"); at != std::string::npos)
      setting.replace(at, 9, desktop.hotsync_dir);
    support::write_file(desktop.support_dir + "/conduits.txt", setting);
    support::write_file(desktop.hotsync_dir + "/conduits.txt", setting);
    auto result = hookin(desktop.install_arguments());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, c.message.empty() ? "" : syncreg_box(c.message));
    std::string installed = desktop.installed_registry(setting);
    EXPECT_EQ(desktop.registry(desktop.hotsync_dir),
              c.installed_by_hotsync_copy ? installed : setting);
    // No message and no installation by the HotSync copy leaves the support copy, which is the
    // case of the program without a folder.
    bool installed_by_support_copy = !c.installed_by_hotsync_copy && c.message.empty();
    EXPECT_EQ(desktop.registry(desktop.support_dir),
              installed_by_support_copy ? installed : setting);
  }
}

TEST(HookinInstall, FailingSettingStepLeavesWhatWasSet) {
  Desktop desktop;
  std::vector<std::string> arguments = desktop.install_arguments();
  // Index 6 is the remote database, the fifth of the nine settings calls.
  arguments[6] = "Memo\nDB";  // a line break cannot be kept in the registry
  auto result = hookin(arguments);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, syncreg_box("Error: Conduit Manager, unable to set conduit value!\n"));
  // Nothing is rolled back: Type, Name, Directory and File stay, while Remote and the keys after
  // it are absent.
  EXPECT_EQ(desktop.registry(desktop.hotsync_dir),
            desktop.hotsync_setting() + "\n[memo]\nType=1\nName=" + desktop.conduit_dir +
                "/memcn30.so\nDirectory=memopad\nFile=memopad.dat\n");
  // The log writes the line break as a backslash and an n, which keeps a call on one line. The
  // failing call is the last settings call, yet HotSync is started again after it.
  EXPECT_EQ(desktop.calls(desktop.hotsync_dir), "CmGetHotSyncExecPath -> 0\n" + close_idle_hotsync +
                                                    "CmInstallCreator memo 1 -> 0\n"
                                                    "CmSetCreatorName memo " +
                                                    desktop.conduit_dir +
                                                    "/memcn30.so -> 0\n"
                                                    "CmSetCreatorDirectory memo memopad -> 0\n"
                                                    "CmSetCreatorFile memo memopad.dat -> 0\n"
                                                    "CmSetCreatorRemote memo Memo\\nDB -> -1008\n" +
                                                    start_hotsync_again);
  EXPECT_EQ(desktop.state(), "idle\n");
}

TEST(HookinInstall, InstalledCreatorWithAndWithoutOverwrite) {
  Desktop desktop;
  // The old section has another Name and lacks most keys, so a merge of old and new values would
  // differ from a clean replacement.
  const std::string old_registry =
      desktop.hotsync_setting() + "\n[memo]\nType=1\nName=/old/memcn20.so\n";
  support::write_file(desktop.hotsync_dir + "/conduits.txt", old_registry);
  auto refused = hookin(desktop.install_arguments());
  EXPECT_EQ(refused.exit_status, 0);
  EXPECT_EQ(refused.err, syncreg_box("Error: Conduit Manager, creator id already in use!\n"));
  EXPECT_EQ(desktop.registry(desktop.hotsync_dir), old_registry);
  EXPECT_EQ(desktop.state(), "idle\n");

  // Runs on the same Desktop, which still holds the old section after the refusal. Priority 4 in
  // place of the default 2 shows that the new arguments were written.
  auto replaced = hookin(with_front({"/o"}, desktop.install_arguments("4")));
  EXPECT_EQ(replaced.exit_status, 0);
  EXPECT_EQ(replaced.err, "");
  EXPECT_EQ(desktop.registry(desktop.hotsync_dir),
            desktop.installed_registry(desktop.hotsync_setting(), "4"));

  // "/o" with a creator that is not installed goes straight on to the installation.
  Desktop fresh;
  auto installed = hookin(with_front({"/o"}, fresh.install_arguments()));
  EXPECT_EQ(installed.err, "");
  EXPECT_EQ(fresh.registry(fresh.hotsync_dir), fresh.installed_registry(fresh.hotsync_setting()));
}

// Taken as an argument, such a word would make eleven and end in an error; taken as /u, it would
// ask for a removal. A normal installation shows that it is dropped and that capitals do not count
// as /u.
TEST(HookinInstall, DroppedSwitchesInstall) {
  for (const char* dropped : {"/U", "/uo", "/O", "/x"}) {
    SCOPED_TRACE(dropped);
    Desktop desktop;
    auto result = hookin(with_front({dropped}, desktop.install_arguments()));
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(desktop.registry(desktop.hotsync_dir),
              desktop.installed_registry(desktop.hotsync_setting()));
  }
}

TEST(HookinRemove, RemoveOnly) {
  Desktop desktop;
  // The creator to remove stands second, and the blank line before its section has to go with it.
  // What remains is exactly the settings and the memo section.
  const std::string two_conduits =
      desktop.hotsync_setting() + "\n[memo]\nType=1\n\n[todo]\nType=1\nName=/c/todo.so\n";
  support::write_file(desktop.hotsync_dir + "/conduits.txt", two_conduits);
  // The second conduit: the Conduit Manager answers 1, which counts as success.
  auto removed = hookin({"/u", desktop.support_dir, "todo"});
  EXPECT_EQ(removed.exit_status, 0);
  EXPECT_EQ(removed.err, "");
  EXPECT_EQ(desktop.registry(desktop.hotsync_dir),
            desktop.hotsync_setting() + "\n[memo]\nType=1\n");
  // Compared before the loop below, which runs the program again in the same folders.
  EXPECT_EQ(desktop.calls(desktop.hotsync_dir), "CmGetHotSyncExecPath -> 0\n" + close_idle_hotsync +
                                                    "CmRemoveConduitByCreatorID todo -> 1\n" +
                                                    start_hotsync_again);

  struct RemoveCase {
    std::vector<std::string> switches;
    std::string err;
  };
  const std::vector<RemoveCase> cases = {
      {{"/u"}, not_installed_box},
      {{"/u", "/o"}, ""},
      {{"/o", "/u"}, ""},
      {{"/U", "/u"}, not_installed_box},
  };
  for (const RemoveCase& c : cases) {
    // A list with one switch shows it twice, as "/u /u". The lists must not be empty, since
    // front() and back() need an element.
    SCOPED_TRACE(c.switches.front() + " " + c.switches.back());
    // Words after the creator do not count as mistakes when removing; an installation insists on
    // exactly ten.
    auto result = hookin(with_front(c.switches, {desktop.support_dir, "todo", "extra", "ignored"}));
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_EQ(desktop.state(), "idle\n");
}

TEST(HookinRemove, SynchronisingHotSyncChangesNothing) {
  Desktop desktop;
  const std::string registry = desktop.hotsync_setting() + "\n[memo]\nType=1\n";
  support::write_file(desktop.hotsync_dir + "/conduits.txt", registry);
  support::write_file(desktop.hotsync_dir + "/hotsync.txt", "synchronising\n");
  auto result = hookin({"/u", desktop.support_dir, "memo"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, syncreg_box("Error: HotSync in progress!\n"));
  EXPECT_EQ(desktop.registry(desktop.hotsync_dir), registry);
  EXPECT_EQ(desktop.state(), "synchronising\n");
}

TEST(HookinRemove, RelativeSupportFolderIsAcceptedForRemoval) {
  Desktop desktop;
  // The HotSync path names a folder that does not exist, so the support folder's own copy has to
  // do the removal, in its own registry.
  support::write_file(desktop.support_dir + "/conduits.txt",
                      "HotSync=" + desktop.root.file("nowhere") + "\n[memo]\nType=1\n");
  // The program starts in the root folder, where "support" resolves. An installation refuses the
  // same relative folder as parameter 1.
  auto removed = hookin({"/u", "support", "memo"}, desktop.root.path());
  EXPECT_EQ(removed.exit_status, 0);
  EXPECT_EQ(removed.err, "");
  EXPECT_EQ(desktop.registry(desktop.support_dir),
            "HotSync=" + desktop.root.file("nowhere") + "\n");
}

TEST(HookinArguments, ErrorsShowTheUsageAndExitMinusOne) {
  Desktop desktop;
  std::vector<std::string> ten = desktop.install_arguments();
  // Calls can be nested to pile up mistakes: changed(3, "a/b", changed(8, "9")) spoils the conduit
  // name and the priority. An empty vector means that none was passed, and the ten valid arguments
  // are used.
  auto changed = [&](std::size_t index, const std::string& value,
                     std::vector<std::string> arguments = {}) {
    if (arguments.empty()) arguments = ten;
    arguments[index] = value;
    return arguments;
  };
  std::vector<std::string> nine(ten.begin(), ten.end() - 1);
  std::vector<std::string> eleven = with_front(ten, {"more"});
  struct ArgumentCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string message;
  };
  // Switches are taken off before counting, so /o with nine arguments gives 9 and two switches
  // give 0, but a single /o on its own is counted as 1. Cases with several mistakes fix the order
  // of the checks: support folder, conduit name, priority.
  const std::vector<ArgumentCase> cases = {
      {"nothing", {}, "wrong number of parameters...0"},
      {"one switch", {"/o"}, "wrong number of parameters...1"},
      {"nine", nine, "wrong number of parameters...9"},
      {"eleven", eleven, "wrong number of parameters...11"},
      {"nine after a switch", with_front({"/o"}, nine), "wrong number of parameters...9"},
      {"all switches", {"/o", "/o"}, "wrong number of parameters...0"},
      {"all switches, removing", {"/u", "/u"}, "wrong number of parameters...0"},
      {"removing with one argument", {"/u", desktop.support_dir}, "wrong number of parameters...1"},
      // A leading "/" word without a further "/" is a switch, so this folder is dropped.
      {"support folder taken as a switch", changed(0, "/opt"), "wrong number of parameters...9"},
      {"relative support folder", changed(0, "support"),
       "parameter 1 (support) must be full path (non-relative)"},
      {"empty support folder", changed(0, ""), "parameter 1 () must be full path (non-relative)"},
      {"conduit name with /", changed(3, "lib/memcn30.so"),
       "parameter 4 (lib/memcn30.so) should not contain directory separators \"\\\""},
      {"conduit name with \\", changed(3, "lib\\memcn30.so"),
       "parameter 4 (lib\\memcn30.so) should not contain directory separators \"\\\""},
      {"priority 7", changed(8, "7"), "parameter 9 (7) must be 0-4, single digit"},
      {"priority 5", changed(8, "5"), "parameter 9 (5) must be 0-4, single digit"},
      {"priority 02", changed(8, "02"), "parameter 9 (02) must be 0-4, single digit"},
      {"priority letter", changed(8, "a"), "parameter 9 (a) must be 0-4, single digit"},
      {"priority empty", changed(8, ""), "parameter 9 () must be 0-4, single digit"},
      {"support folder checked first", changed(0, "rel", changed(3, "a/b", changed(8, "9"))),
       "parameter 1 (rel) must be full path (non-relative)"},
      {"conduit name checked before the priority", changed(3, "a/b", changed(8, "9")),
       "parameter 4 (a/b) should not contain directory separators \"\\\""},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = hookin(c.arguments);
    // The program ends with -1, of which the system keeps the low eight bits: 255.
    EXPECT_EQ(result.exit_status, 255);
    EXPECT_EQ(result.err, hookin_box(c.message));
    EXPECT_EQ(result.out, "");
  }
  // Nothing was loaded for any of them.
  EXPECT_FALSE(support::exists(desktop.support_dir + "/calls.log"));
  EXPECT_EQ(desktop.registry(desktop.hotsync_dir), desktop.hotsync_setting());
}

TEST(HookinArguments, PrioritiesZeroToFourAreAccepted) {
  // Both ends of the range and its middle; the neighbour 5 is refused in the test above.
  for (const char* priority : {"0", "2", "4"}) {
    SCOPED_TRACE(priority);
    Desktop desktop;
    auto result = hookin(desktop.install_arguments(priority));
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(desktop.registry(desktop.hotsync_dir),
              desktop.installed_registry(desktop.hotsync_setting(), priority));
  }
}

TEST(HookinArguments, LongMessageIsCutToTheBuffer) {
  const std::string long_folder(5000, 'x');
  // The Desktop lives just for this statement. That is enough, because the arguments are copies
  // and the check of the first one fails before its folders are needed.
  std::vector<std::string> arguments = Desktop().install_arguments();
  arguments[0] = long_folder;
  auto result = hookin(arguments);
  std::string text =
      "parameter 1 (" + long_folder + ") must be full path (non-relative)\n\n" + usage;
  EXPECT_EQ(result.exit_status, 255);
  // The limit of 4095 characters covers the message and the usage, but not the "Hookin.exe: " in
  // front or the last line break. "parameter 1 (" takes 13 characters, so 4082 of the 5000 x
  // remain and the usage is cut off whole.
  EXPECT_EQ(result.err, "Hookin.exe: " + text.substr(0, 4095) + "\n");
}

}  // namespace
