// The in-process entry points: make_folio builds what the program builds and
// says whether it did, its name is always the name, and directives are scanned.
#include "builders/foliopress/folio_compiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "builders/foliopress/command_line.h"
#include "builders/foliopress/directives.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/working_directory.h"

namespace foliopress {
namespace {

// Runs the in-process entry points on real files in a temporary directory and checks console text,
// returned values and database bytes. The make_folio tests change into that directory first, so
// their relative file names resolve there. This script serves the successful builds: its text
// resource becomes record 0 and its window record 1, which takes its text through @t. The last
// test scans directives alone, without a compile.
const char* script = "TRES t\nTEXT \"ab\"\nWINDOW w\nX 1\nY 2\nW 3\nH 4\nTEXT @t\nLINKS w\n";

TEST(FolioMakeFolio, BuildsWhatTheProgramBuilds) {
  support::TempDir dir;
  support::WorkingDirectory inside(dir.path());
  support::write_file("s.txt", script);
  std::ostringstream host_console;
  // An upper-case ending is replaced by the lower-case one rather than gaining a second.
  FolioResult made = make_folio("s.txt", "Folio", "host.PDB", host_console);
  EXPECT_TRUE(made.ok);
  EXPECT_EQ(made.database_path, "host.pdb");
  EXPECT_EQ(host_console.str(), "0) Text Resource\n1) Object Type WINDOW at (1,2,3,4)\n");

  std::istringstream no_answers;
  std::ostringstream program_console;
  run_foliopress({"foliopress", "s.txt", "program.pdb", "Folio"}, no_answers, program_console);
  // The program's output only has to contain the host's, since make_folio prints no banner or
  // closing line.
  EXPECT_NE(program_console.str().find(host_console.str()), std::string::npos);
  std::string host_bytes = support::read_file("host.pdb");
  // 80 bytes of header with its filler, two 8-byte record entries, then the records. The text
  // record is 12 for TRES, 10 for TOFF and 12 for TDAT, where "ab" and its NUL are padded to 4.
  // The window's IHDR data is 238 because 64 default tab stops add 128 bytes to 110.
  EXPECT_EQ(host_bytes.size(), 80u + 2 * 8 + 34 + (8 + 238 + 10 + 12));
  EXPECT_EQ(host_bytes, support::read_file("program.pdb"));
}

TEST(FolioMakeFolio, TheNameIsAlwaysTheName) {
  support::TempDir dir;
  support::WorkingDirectory inside(dir.path());
  support::write_file("s.txt", script);
  struct Case {
    std::string name, field;
  };
  for (const Case& c : std::vector<Case>{
           {"-v2 Quotes", "-v2 Quotes"},
           {"/t", "/t"},
           {"?", "?"},
           {std::string(40, 'n'), std::string(31, 'n')},
       }) {
    std::ostringstream console;
    FolioResult made = make_folio("s.txt", c.name, "out", console);
    ASSERT_TRUE(made.ok) << c.name;
    EXPECT_EQ(made.database_path, "out.pdb");
    EXPECT_EQ(console.str(), "0) Text Resource\n1) Object Type WINDOW at (1,2,3,4)\n") << c.name;
    std::string bytes = support::read_file("out.pdb");
    // The file opens with the name, and the NUL checked after it shows where 40 letters were cut
    // to 31.
    EXPECT_EQ(bytes.substr(0, c.field.size() + 1), c.field + '\0') << c.name;
  }
}

TEST(FolioMakeFolio, FailuresAreReturnedAndLeaveTheOldDatabase) {
  support::TempDir dir;
  support::WorkingDirectory inside(dir.path());
  support::write_file("out.pdb", "old bytes");
  std::ostringstream console;
  FolioResult made = make_folio("missing.txt", "Folio", "out.pdb", console);
  EXPECT_FALSE(made.ok);
  EXPECT_EQ(console.str(), "Can't read text file missing.txt.\n");
  EXPECT_EQ(support::read_file("out.pdb"), "old bytes");
}

TEST(FolioDirectives, LaterOnesWinAndOverlongValuesArePassedOver) {
  support::TempDir dir;
  support::write_file(dir.file("s.txt"),
                      "OUTNAME first\n"
                      "OUTNAME \"Second Name\" tail\n"
                      "OUTFILE \"unclosed name  \n"
                      "PNTFILE " +
                          std::string(255, 'p') +
                          "\n"
                          "LABEL\n"
                          "PNTFILE " +
                          std::string(254, 'q') + "\n");
  Directives directives = scan_directives(dir.file("s.txt"));
  EXPECT_EQ(directives.database_name, "Second Name");
  EXPECT_EQ(directives.output_path, "unclosed name");
  EXPECT_EQ(directives.image_path, std::string(254, 'q'));
  // A script that cannot be read yields an empty output path.
  EXPECT_EQ(scan_directives(dir.file("missing.txt")).output_path, "");
}

}  // namespace
}  // namespace foliopress
