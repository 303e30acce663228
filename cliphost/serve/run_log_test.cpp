// The run log keeps what a terminal would show of the task runner's progress.
#include "cliphost/serve/run_log.h"

#include <gtest/gtest.h>

namespace host::web {
namespace {

TEST(RunLog, RedrawnLinesAndControlSequencesAsATerminalShowsThem) {
  RunLog log;
  log << "Starting pagegrab -s\n" << "Fetching a into b" << std::flush;
  EXPECT_EQ(log.text(), "Starting pagegrab -s\nFetching a into b");
  log << "\r\033[KFetching a into b: 16384 bytes" << std::flush;
  EXPECT_EQ(log.text(), "Starting pagegrab -s\nFetching a into b: 16384 bytes");
  log << "\r\033[K" << "Fetching a into b: 20000 bytes\n" << "x\033[1;31my\033[0m\n";
  EXPECT_EQ(log.text(), "Starting pagegrab -s\nFetching a into b: 20000 bytes\nxy\n");
  RunLog first;
  first << "\rno line yet\r" << 'c' << "\033";
  EXPECT_EQ(first.text(), "c");
  first << "[Kd\n";
  EXPECT_EQ(first.text(), "cd\n");
}

}  // namespace
}  // namespace host::web
