// Script paths kept inside the work folder, and safe database file names.
#include "host/work_paths.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// Checks path_inside() and safe_file_name() against tables of inputs and expected results, without
// touching the disk. In the path table a null result means refusal, which must also come with a
// reason.
TEST(WorkPaths, PathsStayInsideTheWorkFolder) {
  struct Case {
    const char* path;
    bool single_name;
    const char* inside;  // null: refused
  };
  const Case cases[] = {
      {"clip0000.tmp", true, "/w/clip0000.tmp"},
      {"ziptmp\\*.pdb", false, "/w/ziptmp/*.pdb"},
      {"ziptmp/docs/a.pdb", false, "/w/ziptmp/docs/a.pdb"},
      {"..", false, nullptr},
      {"a/../../b", false, nullptr},
      {"a\\..\\b", false, nullptr},
      {"./a", false, nullptr},
      {"a//b", false, nullptr},
      {"/etc/passwd", false, nullptr},
      {"\\\\server\\share", false, nullptr},
      {"c:evil", false, nullptr},
      {"", false, nullptr},
      {"sub/page.tmp", true, nullptr},
      {"sub\\page.tmp", true, nullptr},
      {"..", true, nullptr},
  };
  for (const Case& c : cases) {
    platform::Result<std::string> inside = path_inside("/w", c.path, c.single_name);
    if (c.inside) {
      // A wrong refusal puts its reason into the compared text, so the failure output shows it.
      EXPECT_EQ(inside ? *inside : "(refused: " + inside.message() + ")", c.inside) << c.path;
    } else {
      EXPECT_FALSE(inside) << c.path;
      EXPECT_FALSE(inside.message().empty()) << c.path;
    }
  }
  // The NUL case stands outside the table because a const char* would end at the NUL. The explicit
  // length 3 keeps all of "a\0b".
  EXPECT_FALSE(path_inside("/w", std::string("a\0b", 3), false));
}

TEST(WorkPaths, DatabaseNamesBecomeSafeFileNames) {
  struct Case {
    std::string name, file;
  };
  // In "../../etc/passwd" the three slashes become "_" and the first dot does too, while the other
  // dots stay. In the last name the byte E9, the blank and the quote give three underscores in a
  // row.
  const Case cases[] = {
      {"Clipped Document", "Clipped_Document.pdb"},
      {"Stock Quotes 12/20/26 11:06:37", "Stock_Quotes_12_20_26_11_06_37.pdb"},
      {"../../etc/passwd", "_._.._etc_passwd.pdb"},
      {"..", "_..pdb"},
      {".hidden", "_hidden.pdb"},
      {"", "database.pdb"},
      {"Caf\xE9 \"Menu\"", "Caf___Menu_.pdb"},
  };
  for (const Case& c : cases) EXPECT_EQ(safe_file_name(c.name, ".pdb"), c.file) << c.name;
}

}  // namespace
}  // namespace host
