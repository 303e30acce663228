// The workspace: where its files are, and appending only to a file already started.
#include "protocol/exchange_files.h"

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace protocol {
namespace {

using support::read_file;

TEST(Workspace, AppendNeedsAnExistingFile) {
  support::TempDir dir;
  Workspace workspace{dir.path()};
  EXPECT_FALSE(workspace.append_status("RETURN\n"));
  EXPECT_FALSE(support::exists(dir.file("status.out")));
  EXPECT_TRUE(workspace.write_status(""));
  EXPECT_TRUE(workspace.append_status("HTTP \""));
  EXPECT_TRUE(workspace.append_status("a\" b\n"));
  EXPECT_EQ(read_file(dir.file("status.out")), "HTTP \"a\" b\r\n");
  EXPECT_EQ(Workspace{}.path("status.out"), "status.out");
  EXPECT_EQ(Workspace{"/w/"}.path("clip0000.tmp"), "/w/clip0000.tmp");
}

}  // namespace
}  // namespace protocol
