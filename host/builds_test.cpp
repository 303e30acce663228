// MAKEDOC, MAKEFOLIO and INSTALL delivering into the output folder under faults: what is
// at the destination afterwards and what else is left in the folder.
#include "host/builds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/install_queue.h"
#include "tests/support/damage.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

// Judges a delivery by what the output folder holds afterwards. Most tests plant an earlier file
// or a link at the destination, call the builders or install_files directly, and then compare both
// the bytes and the complete list of names, so a temporary file left behind fails as surely as a
// damaged database. The folders are made anew in each test, and this short script is the input of
// the folio builds that are meant to succeed.
const char* folio_script = "GRAFFITI\nX 1\nY 1\n";

TEST(Delivery, FailedBuildsLeaveTheQueuedFileAsItWas) {
  struct Case {
    const char* fault;
    bool doc;
    std::string input;  // the file name inside the work folder
  };
  // Neither row's input is ever written to the work folder, so each builder is asked to read a
  // file that does not exist.
  for (const Case& c : std::vector<Case>{
           {"doc from a missing text", true, "missing.txt"},
           {"folio from a missing script", false, "missing.txt"},
       }) {
    SCOPED_TRACE(c.fault);
    // Made anew for each row, so nothing the first case leaves can affect the second.
    support::TempDir work, out;
    support::write_file(out.file("Notes.pdb"), "the queued database");
    std::string log;
    platform::Result<std::string> built =
        c.doc ? build_doc(work.file(c.input), "Notes", "", out.path(), log)
              : build_folio(work.file(c.input), "Notes", out.path(), log);
    EXPECT_FALSE(built);
    EXPECT_FALSE(built.message().empty());
    EXPECT_EQ(support::read_file(out.file("Notes.pdb")), "the queued database");
    EXPECT_EQ(support::names_in(out.path()), std::vector<std::string>{"Notes.pdb"});
  }
}

// A cancelled run stops a doc build part-way: the queued file stays as it was and nothing
// else is left in the folder.
TEST(Delivery, ACancelledBuildWritesNothing) {
  support::TempDir work, out;
  support::write_file(work.file("clipout.tmp"), std::string(3 << 20, 'w'));
  support::write_file(out.file("Notes.pdb"), "the queued database");
  // Already true before the call, so the test needs no second thread and does not depend on
  // timing.
  std::atomic<bool> cancel{true};
  std::string log;
  platform::Result<std::string> built =
      build_doc(work.file("clipout.tmp"), "Notes", "", out.path(), log, &cancel);
  EXPECT_EQ(built.message(), "the doc builder stopped with status 5");
  EXPECT_EQ(log, "ERROR: the build was cancelled\n");
  EXPECT_EQ(support::read_file(out.file("Notes.pdb")), "the queued database");
  EXPECT_EQ(support::names_in(out.path()), std::vector<std::string>{"Notes.pdb"});
}

TEST(Delivery, ALinkAtTheDestinationIsReplacedNotFollowed) {
  support::TempDir work, out, elsewhere;
  support::write_file(work.file("text.txt"), "Hello Hello Hello!");
  support::write_file(work.file("s.txt"), folio_script);
  support::write_file(work.file("page.bin"), "payload");
  // Each destination starts as a link to a file in a third folder. Writing through the link would
  // change that file, while a rename over it replaces only the link.
  for (const char* name : {"Doc.pdb", "Folio.pdb", "page.bin"}) {
    support::write_file(elsewhere.file(name), "not to be touched");
    // Without an error_code argument this call throws on failure, so the test cannot go on with a
    // link missing.
    std::filesystem::create_symlink(elsewhere.file(name), out.file(name));
  }
  std::string log;
  EXPECT_TRUE(build_doc(work.file("text.txt"), "Doc", "", out.path(), log));
  EXPECT_TRUE(build_folio(work.file("s.txt"), "Folio", out.path(), log));
  EXPECT_TRUE(install_files(work.path(), "page.bin", out.path(), {}));
  for (const char* name : {"Doc.pdb", "Folio.pdb", "page.bin"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(std::filesystem::is_symlink(out.file(name)));
    EXPECT_EQ(support::read_file(elsewhere.file(name)), "not to be touched");
  }
  EXPECT_EQ(support::read_file(out.file("page.bin")), "payload");
  EXPECT_EQ(support::names_in(out.path()),
            (std::vector<std::string>{"Doc.pdb", "Folio.pdb", "page.bin"}));
}

TEST(Delivery, AFolioNameIsAlwaysTheName) {
  support::TempDir work, out;
  support::write_file(work.file("s.txt"), folio_script);
  std::string log;
  platform::Result<std::string> built =
      build_folio(work.file("s.txt"), "-v2 Quotes", out.path(), log);
  // An assertion that ends the test, because the next line dereferences the result.
  ASSERT_TRUE(built) << log;
  // The file begins with the database name, ended by a NUL. "-v2 Quotes" has 10 characters, so 11
  // bytes take in the NUL as well, and the explicit length keeps std::string from stopping before
  // it. The leading dash must come through as part of the name.
  EXPECT_EQ(support::read_file(*built).substr(0, 11), std::string("-v2 Quotes\0", 11));
}

TEST(Delivery, FullDiskKeepsTheQueuedFiles) {
  support::SmallDisk disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "a small tmpfs needs root";
  support::TempDir work;
  std::string text;
  // The multiplication wraps at 32 bits and scatters the numbers: i = 0, 1, 2 give 0, 2654435761,
  // 1013904226. Digits that repeat so little leave packing few long matches to shorten.
  for (unsigned i = 0; text.size() < 400000; ++i) text += std::to_string(i * 2654435761u) + " ";
  support::write_file(work.file("text.txt"), text);
  support::write_file(work.file("big.bin"), text);
  // Both earlier files are put on the small disk first, while it still has room for them.
  support::write_file(disk.file("Doc.pdb"), "the queued database");
  support::write_file(disk.file("big.bin"), "the queued file");
  std::string log;
  EXPECT_FALSE(build_doc(work.file("text.txt"), "Doc", "", disk.path(), log));
  EXPECT_FALSE(install_files(work.path(), "big.bin", disk.path(), {}));
  EXPECT_EQ(support::read_file(disk.file("Doc.pdb")), "the queued database");
  EXPECT_EQ(support::read_file(disk.file("big.bin")), "the queued file");
  EXPECT_EQ(support::names_in(disk.path()), (std::vector<std::string>{"Doc.pdb", "big.bin"}));
}

}  // namespace
}  // namespace host
