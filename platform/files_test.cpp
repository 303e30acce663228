// replace_file under the faults it must survive: what is at the path
// afterwards, and that no temporary file is left in the folder.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Replacement and reading are tried on real files in temporary folders. The replacement tests list
// the folder before and after the call, so a leftover temporary file shows up as an extra name,
// and they make writes fail in a forked child. The reading tests plant FIFOs, links and devices
// and compare the reported fault with the expected one for each path.
std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder))
    names.insert(item.path().filename().string());
  return names;
}

// Runs replace_file in a child whose files may not grow past `limit` bytes, as
// on a full disk; true when the call reported failure.
bool fails_with_file_size_limit(rlim_t limit, const std::string& path, const std::string& bytes) {
  // The ignored signal and the lowered limit belong to the process, so they end with the child and
  // later tests can write freely.
  pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ,
                SIG_IGN);  // a write past the limit then fails with EFBIG
    // Both the soft and the hard limit are set, and an unprivileged process cannot raise the hard
    // one again.
    rlimit cap{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &cap);
    ::_exit(platform::replace_file(path, bytes) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child exits with 0 when replace_file failed. A child that succeeded (1) or was killed by a
  // signal therefore gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ReplaceFile, EachFaultLeavesTheTargetWholeAndNoTemporaryFile) {
  // Far above the 5000-byte limit of the failing rows: a first write can store 5000 bytes and the
  // next one fails, so the fault comes with the temporary file partly written.
  const std::string big(100000, 'n');
  struct Case {
    const char* name;
    bool plant_old, plant_link;
    rlim_t size_limit;  // 0: none
    bool ok;
    std::string target;       // the bytes at doc.pdb afterwards
    std::string link_target;  // the bytes of the file a planted link points at
  };
  for (const Case& c : std::vector<Case>{
           {"new file", false, false, 0, true, big, ""},
           {"replaces an old file", true, false, 0, true, big, ""},
           {"disk full keeps the old file", true, false, 5000, false, "old", ""},
           {"disk full leaves no new file", false, false, 5000, false, "", ""},
           {"a link is replaced, not followed", false, true, 0, true, big, "elsewhere"},
       }) {
    SCOPED_TRACE(c.name);
    // The file a link points at lives in a second folder, so it does not appear in the listings of
    // the first.
    support::TempDir dir, other;
    std::string target = dir.file("doc.pdb");
    if (c.plant_old) support::write_file(target, "old");
    if (c.plant_link) {
      support::write_file(other.file("victim"), "elsewhere");
      std::filesystem::create_symlink(other.file("victim"), target);
    }
    // Taken after planting, so an old file or link at the target already counts as present.
    std::set<std::string> before = names_in(dir.path());
    if (c.size_limit != 0) {
      EXPECT_TRUE(fails_with_file_size_limit(c.size_limit, target, big));
    } else {
      EXPECT_EQ(platform::replace_file(target, big).ok(), c.ok);
    }
    EXPECT_EQ(support::read_file(target), c.target);
    std::set<std::string> after = names_in(dir.path());
    // On success the target is the one name that may be new; for a row that planted it, inserting
    // it again changes nothing.
    if (c.ok) before.insert("doc.pdb");
    EXPECT_EQ(after, before);
    if (c.plant_link) {
      // rename acts on the link itself, so a regular file now stands there, and the file it
      // pointed at must still hold its own bytes.
      EXPECT_FALSE(std::filesystem::is_symlink(target));
      EXPECT_EQ(support::read_file(other.file("victim")), c.link_target);
    }
  }
}

TEST(ReplaceFile, MissingFolderIsReported) {
  support::TempDir dir;
  // With the folder absent, both the nameless file and the mkostemp fallback fail; the message is
  // the strerror text for the latter's ENOENT.
  platform::Status replaced = platform::replace_file(dir.file("no/such/doc.pdb"), "x");
  EXPECT_FALSE(replaced);
  EXPECT_EQ(replaced.message(), "No such file or directory");
  EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(ReplaceFile, PermissionsOfTheUsualNewFileOrOfTheReplacedOne) {
  support::TempDir dir;
  // A new file gets 0666 & ~027 = 0640, which differs from the 0644 of the default mask 022, so
  // the test shows that the real umask was read.
  mode_t mask = ::umask(027);
  ASSERT_TRUE(platform::replace_file(dir.file("new.pdb"), "x"));
  support::write_file(dir.file("old.pdb"), "old");
  // 0604 lets others read, a bit that the umask 027 would clear. It survives because replace_file
  // copies the old mode with fchmod, which ignores the umask.
  std::filesystem::permissions(dir.file("old.pdb"), std::filesystem::perms(0604));
  ASSERT_TRUE(platform::replace_file(dir.file("old.pdb"), "new"));
  ::umask(mask);
  EXPECT_EQ(static_cast<int>(std::filesystem::status(dir.file("new.pdb")).permissions()), 0640);
  EXPECT_EQ(static_cast<int>(std::filesystem::status(dir.file("old.pdb")).permissions()), 0604);
}

}  // namespace

namespace {

// What reads make of what a user or a page may plant: FIFOs, devices, kernel files,
// links out of the folder, a huge file. Every case answers at once, none blocks.
TEST(ReadBinaryFile, OnlyRegularFilesOfDiskFileSystemsWithinTheLimit) {
  support::TempDir dir;
  support::write_file(dir.file("page.html"), "<p>hello</p>");
  // No writer ever opens this FIFO, so a blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("folder"));
  // The link is followed when opened, and fstat then sees the character device behind it, which
  // would otherwise supply bytes without end.
  std::filesystem::create_symlink("/dev/zero", dir.file("zero"));
  struct Case {
    std::string path;
    std::uint64_t limit;
    platform::ReadFault fault;
  };
  // The page is 12 bytes long, so a limit of 12 still admits it and 11 is one too few.
  const Case cases[] = {
      {dir.file("page.html"), 100, platform::ReadFault::none},
      {dir.file("page.html"), 12, platform::ReadFault::none},
      {dir.file("page.html"), 11, platform::ReadFault::too_large},
      {dir.file("missing"), 100, platform::ReadFault::missing},
      {dir.file("fifo"), 100, platform::ReadFault::not_regular},
      {dir.file("folder"), 100, platform::ReadFault::not_regular},
      {dir.file("zero"), 100, platform::ReadFault::not_regular},
      {"/dev/null", 100, platform::ReadFault::not_regular},
      {"/proc/self/environ", 1 << 20, platform::ReadFault::not_regular},
      {"/proc/self/status", 1 << 20, platform::ReadFault::not_regular},
      {"/sys/kernel/mm/transparent_hugepage/enabled", 1 << 20, platform::ReadFault::not_regular},
  };
  for (const Case& c : cases) {
    // Not every kernel or container offers this file; without it the row would report a missing
    // file instead.
    if (c.path.rfind("/sys/", 0) == 0 && !std::filesystem::exists(c.path)) continue;
    // Old content shows that a successful read replaces the bytes rather than appending to them.
    std::string bytes = "left over";
    // No row expects this value, so a call that failed to set the fault would be noticed.
    platform::ReadFault fault = platform::ReadFault::unreadable;
    bool read = platform::read_binary_file(c.path, bytes, c.limit, &fault);
    EXPECT_EQ(fault, c.fault) << c.path;
    EXPECT_EQ(read, c.fault == platform::ReadFault::none) << c.path;
    if (read) {
      EXPECT_EQ(bytes, "<p>hello</p>");
    }
  }
}

TEST(ReadBinaryFileInside, NeitherDotsNorLinksLeadOutOfTheFolder) {
  support::TempDir outside, dir;
  support::write_file(outside.file("secret"), "secret");
  std::filesystem::create_directories(dir.file("task/sub"));
  support::write_file(dir.file("task/params.in"), "params");
  support::write_file(dir.file("task/sub/page.html"), "page");
  std::filesystem::create_symlink(outside.file("secret"), dir.file("task/options"));
  // A relative target is resolved from the link's own folder, here to task/sub/page.html, which is
  // still inside.
  std::filesystem::create_symlink("sub/page.html", dir.file("task/inner"));
  std::filesystem::create_symlink(outside.path(), dir.file("task/away"));
  // Counted from task/sub, three steps up pass task and the temporary folder and end at the
  // latter's parent.
  std::filesystem::create_symlink("../../..", dir.file("task/sub/up"));
  ASSERT_EQ(::mkfifo(dir.file("task/plugin").c_str(), 0600), 0);
  struct Case {
    const char* name;
    platform::ReadFault fault;
    const char* bytes;
  };
  // Under openat2 the whole walk counts, not just its end: "sub/../params.in" never rises above
  // the folder, while "../task/params.in" is refused although it comes back to a file inside.
  const Case cases[] = {
      {"params.in", platform::ReadFault::none, "params"},
      {"sub/page.html", platform::ReadFault::none, "page"},
      {"inner", platform::ReadFault::none, "page"},  // a link that stays inside
      {"sub/../params.in", platform::ReadFault::none, "params"},
      {"options", platform::ReadFault::outside_folder, ""},
      {"away/secret", platform::ReadFault::outside_folder, ""},
      {"sub/up/etc/passwd", platform::ReadFault::outside_folder, ""},
      {"../task/params.in", platform::ReadFault::outside_folder, ""},
      {"/etc/passwd", platform::ReadFault::outside_folder, ""},
      {"plugin", platform::ReadFault::not_regular, ""},
      {"missing", platform::ReadFault::missing, ""},
  };
  for (const Case& c : cases) {
    std::string bytes;
    platform::ReadFault fault = platform::ReadFault::unreadable;
    // The folder given is task, not the temporary folder around it, so a single ".." already leads
    // out.
    platform::read_binary_file_inside(dir.file("task"), c.name, bytes, 1 << 20, &fault);
    EXPECT_EQ(fault, c.fault) << c.name;
    // Refused rows expect empty bytes, so nothing of the outside file may have been read before
    // the refusal.
    EXPECT_EQ(bytes, c.bytes) << c.name;
  }
}

}  // namespace
