// Task names as folder names, and tasks saved, listed, loaded and removed.
#include "cliphost/serve/task_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace cliphost::serve {
namespace {

// What a call gave, as one text: the folder name, "done", or "refused: " and why.
std::string outcome(const platform::Result<std::string>& result) {
  return result ? *result : "refused: " + result.message();
}
std::string outcome(const platform::Status& status) {
  return status ? "done" : "refused: " + status.message();
}

// Each pair is checked both ways, from name to folder name and from folder name back to name.
TEST(TaskNames, BecomeFolderNamesThatReadBack) {
  // Encoding goes byte by byte, so the two UTF-8 bytes C3 A9 become two escapes. "%" is itself
  // encoded, or "50% off" could not be told from an escape when read back.
  const std::pair<std::string, std::string> cases[] = {
      {"Morning news", "Morning news"},
      {"  padded  ", "padded"},
      {"a/b", "a%2Fb"},
      {"..", "%2E%2E"},
      {".hidden", "%2Ehidden"},
      {"50% off", "50%25 off"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"tab\there", "tab%09here"},
      {"back\\slash", "back%5Cslash"},
  };
  for (const auto& [name, file] : cases) {
    EXPECT_EQ(outcome(task_file_name(name)), file) << name;
    std::optional<std::string> back = task_name_of_file(file);
    ASSERT_TRUE(back) << file;
    // Only the padded name starts with a blank, and only it reads back changed, since the blanks
    // around a name are not kept.
    EXPECT_EQ(*back, std::string(name.find_first_not_of(' ') == 0 ? name : "padded"));
  }
  EXPECT_EQ(outcome(task_file_name("   ")), "refused: a task needs a name");
  // 64 bytes is the longest name accepted and 65 the first refused.
  EXPECT_EQ(outcome(task_file_name(std::string(64, 'x'))), std::string(64, 'x'));
  EXPECT_EQ(outcome(task_file_name(std::string(65, 'x'))),
            "refused: a task name has at most 64 characters");
  // Folder names task_file_name never makes are no tasks.
  for (const char* file : {"a.b", "%2e", "%2", "%ZZ", " lead", "trail ", "", "%41"})
    EXPECT_FALSE(task_name_of_file(file)) << file;
}

// Takes one store through save, refused save, replace, list, load and remove; later steps rely on
// the folders the earlier ones left.
TEST(TaskStore, SavesListsLoadsAndRemoves) {
  support::TempDir home;
  TaskStore store(home.file("tasks"));
  protocol::Form form = protocol::parse_form("[ T ]\nTEXT 2 10 10\nv\nName\n").form;
  ASSERT_EQ(outcome(store.save("Zed", "pagegrab", form, false)), "Zed");
  ASSERT_EQ(outcome(store.save("a/b", "tableclip", form, false)), "a%2Fb");
  // The form came in with "\n" line ends and is kept with "\r\n"; writing the loaded form below
  // gives "\n" again.
  EXPECT_EQ(support::read_file(home.file("tasks/a%2Fb/params.in")),
            "[ T ]\r\nTEXT 2 10 10\r\nv\r\nName\r\n");
  EXPECT_EQ(support::read_file(home.file("tasks/a%2Fb/plugin")), "tableclip\n");
  EXPECT_EQ(outcome(store.save("Zed", "pagegrab", form, false)),
            "refused: there is a task named \"Zed\" already");
  // The text is changed so that the list below shows whether the replacing save wrote the new
  // form.
  form.controls[0].lines = {"w"};
  ASSERT_EQ(outcome(store.save("Zed", "pagegrab", form, true)), "Zed");

  // Folders that are no tasks are passed over.
  std::filesystem::create_directories(home.file("tasks/not.a.task"));
  // "Empty" is a valid folder name and fails only because it holds no task files, while
  // "not.a.task" fails on its name: a "." would have been encoded.
  std::filesystem::create_directories(home.file("tasks/Empty"));
  support::write_file(home.file("tasks/loose file"), "x");
  std::vector<SavedTask> tasks = store.list();
  ASSERT_EQ(tasks.size(), 2u);
  // "Z" is 0x5A and "a" is 0x61, so the byte order of names puts "Zed" first.
  EXPECT_EQ(tasks[0].name, "Zed");
  EXPECT_EQ(tasks[0].plugin, "pagegrab");
  EXPECT_EQ(protocol::write_form(tasks[0].form), "[ T ]\nTEXT 2 10 10\nw\nName\n");
  EXPECT_EQ(tasks[1].name, "a/b");
  EXPECT_FALSE(store.load("Empty"));
  // The path does lead to Zed's folder, but "." and "/" never stand unencoded in a task's folder
  // name.
  EXPECT_FALSE(store.load("../tasks/Zed"));

  // The folder exists, yet remove deletes only what load accepts.
  EXPECT_EQ(outcome(store.remove("Empty")), "refused: there is no such task");
  EXPECT_EQ(outcome(store.remove("a%2Fb")), "done");
  EXPECT_FALSE(support::exists(home.file("tasks/a%2Fb")));
  EXPECT_EQ(store.list().size(), 1u);
}

// The reader choice lives in a file named "options" that is there only when the choice is on.
TEST(TaskStore, KeepsTheReaderViewChoice) {
  support::TempDir home;
  TaskStore store(home.file("tasks"));
  protocol::Form form = protocol::parse_form("[ T ]\nTEXT 2 10 10\nv\nName\n").form;
  ASSERT_EQ(outcome(store.save("News", "pagegrab", form, false, true)), "News");
  EXPECT_EQ(support::read_file(home.file("tasks/News/options")), "reader\n");
  EXPECT_TRUE(store.load("News")->reader);
  // Saving with the choice off has to take the old options file away, or the next load would still
  // report the reader view.
  ASSERT_EQ(outcome(store.save("News", "pagegrab", form, true, false)), "News");
  EXPECT_FALSE(support::exists(home.file("tasks/News/options")));
  EXPECT_FALSE(store.load("News")->reader);
}

}  // namespace
}  // namespace cliphost::serve

namespace cliphost::serve {
namespace {

// Files planted in the tasks folder: FIFOs, a device, links out of it, a huge file. The
// list answers at once and holds only the sound task; saving replaces planted links and
// never writes through them.
TEST(TaskStore, PlantedFilesNeitherHangNorLeakAndSavingNeverWritesThroughALink) {
  // `elsewhere` is a place outside the tasks folder: nothing from it may show up in the list, and
  // saving must leave it as it is.
  support::TempDir home, elsewhere;
  TaskStore store(home.file("tasks"));
  protocol::Form form = protocol::parse_form("[ T ]\nTEXT 2 10 10\nv\nName\n").form;
  // All six start as sound tasks, so the one thing changed in each below is what gets it refused.
  for (const char* name : {"Good", "Fifo", "Zero", "Linked", "Huge", "Away"})
    ASSERT_EQ(outcome(store.save(name, "pagegrab", form, false)), name);
  std::filesystem::remove(home.file("tasks/Fifo/params.in"));
  // Opening a FIFO to read blocks until a writer opens it, so a plain open of params.in would hang
  // the test here.
  ASSERT_EQ(::mkfifo(home.file("tasks/Fifo/params.in").c_str(), 0600), 0);
  std::filesystem::remove(home.file("tasks/Zero/plugin"));
  // /dev/zero has no end, so reading it to the end of the file would never finish.
  std::filesystem::create_symlink("/dev/zero", home.file("tasks/Zero/plugin"));
  // The linked file holds a form of the same layout as the saved ones, so the link has to be the
  // reason for the refusal, not the content.
  support::write_file(elsewhere.file("secret"), "[ Secret ]\r\nTEXT 2 10 10\r\nkey\r\nName\r\n");
  std::filesystem::remove(home.file("tasks/Linked/params.in"));
  std::filesystem::create_symlink(elsewhere.file("secret"), home.file("tasks/Linked/params.in"));
  // 5 << 20 is 5,242,880 bytes, a regular file that is refused for what it holds or its size, not
  // for its type.
  support::write_file(home.file("tasks/Huge/params.in"), std::string(5 << 20, ' '));
  std::filesystem::remove_all(home.file("tasks/Away"));
  std::filesystem::create_directories(elsewhere.file("Away"));
  // The copies make Away a full task, so that only the link to its folder sets it apart from Good.
  std::filesystem::copy(home.file("tasks/Good/params.in"), elsewhere.file("Away/params.in"));
  std::filesystem::copy(home.file("tasks/Good/plugin"), elsewhere.file("Away/plugin"));
  std::filesystem::create_directory_symlink(elsewhere.file("Away"), home.file("tasks/Away"));
  // A FIFO directly in the tasks folder, where a task folder would be.
  ASSERT_EQ(::mkfifo(home.file("tasks/Stray").c_str(), 0600), 0);

  std::vector<SavedTask> tasks = store.list();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].name, "Good");
  // load does not look at the entry's type first as list does, so for Away and Stray this tests
  // the refusal made while reading the task folder.
  for (const char* name : {"Fifo", "Zero", "Linked", "Huge", "Away", "Stray"})
    EXPECT_FALSE(store.load(name)) << name;

  // A link planted where the options file goes is replaced, not written through; a task
  // folder that is a link is not written at all.
  std::filesystem::create_symlink(elsewhere.file("victim"), home.file("tasks/Good/options"));
  ASSERT_EQ(outcome(store.save("Good", "pagegrab", form, true, true)), "Good");
  // The link's target did not exist before; writing through the link would have created it.
  EXPECT_FALSE(support::exists(elsewhere.file("victim")));
  EXPECT_EQ(support::read_file(home.file("tasks/Good/options")), "reader\n");
  // params.in is still the link to the outside file at this point. The save succeeds and the
  // outside text must stay the same.
  ASSERT_EQ(outcome(store.save("Linked", "pagegrab", form, true)), "Linked");
  EXPECT_EQ(support::read_file(elsewhere.file("secret")),
            "[ Secret ]\r\nTEXT 2 10 10\r\nkey\r\nName\r\n");
  // `replace` is true, so the refusal comes from the write itself and not from the check for a
  // name already taken.
  EXPECT_EQ(outcome(store.save("Away", "tableclip", form, true)),
            "refused: cannot write the task in " + home.file("tasks/Away"));
  // The refused save carried "tableclip"; the copy made from Good still names "pagegrab".
  EXPECT_EQ(support::read_file(elsewhere.file("Away/plugin")), "pagegrab\n");
}

}  // namespace
}  // namespace cliphost::serve
