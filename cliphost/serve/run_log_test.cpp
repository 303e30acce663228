// The run log keeps what a terminal would show of the task runner's progress.
#include "cliphost/serve/run_log.h"

#include <gtest/gtest.h>

namespace cliphost::serve {
namespace {

TEST(RunLog, RedrawnLinesAndControlSequencesAsATerminalShowsThem) {
  RunLog log;
  log << "Starting pagegrab -s\n"
      << "Fetching a into b" << std::flush;
  EXPECT_EQ(log.text(), "Starting pagegrab -s\nFetching a into b");
  log << "\r\033[KFetching a into b: 16384 bytes" << std::flush;
  EXPECT_EQ(log.text(), "Starting pagegrab -s\nFetching a into b: 16384 bytes");
  log << "\r\033[K"
      << "Fetching a into b: 20000 bytes\n"
      << "x\033[1;31my\033[0m\n";
  EXPECT_EQ(log.text(), "Starting pagegrab -s\nFetching a into b: 20000 bytes\nxy\n");
  RunLog first;
  first << "\rno line yet\r" << 'c' << "\033";
  EXPECT_EQ(first.text(), "c");
  first << "[Kd\n";
  EXPECT_EQ(first.text(), "cd\n");
}

}  // namespace
}  // namespace cliphost::serve

namespace cliphost::serve {
namespace {

// The steps of a run that fetched a page, failed another and wrote a database: the
// host's starts and work files stay in the details.
TEST(RunLog, StepsTellOfPagesAndDatabases) {
  std::string log =
      "Starting pagegrab -s\n"
      "Fetching http://127.0.0.1:5/a.html into clip0000.tmp: 83 bytes\n"
      "Analyzing Page(s)...\n"
      "Starting pagegrab -r0\n"
      "Fetching C:\\sheet.csv into clip0001.tmp: failed\n"
      "cliphost: could not fetch C:\\sheet.csv: no such file\n"
      "Building doc database \"Browser Clip\" from clipout.tmp\n"
      "Wrote /out/Browser_Clip.pdb\n"
      "cliphost: pagegrab -r1 wrote no answer (no status.out)\n"
      "Queued /out/x.prc\n"
      "Done, 1 page missed.\n";
  std::string told;
  for (const LogStep& step : log_steps(log, "pagegrab"))
    told += std::to_string(static_cast<int>(step.kind)) + " " + step.text + "\n";
  EXPECT_EQ(told,
            "0 Fetched http://127.0.0.1:5/a.html (83 bytes)\n"
            "0 Analyzing Page(s)...\n"
            "1 Could not fetch C:\\sheet.csv: no such file\n"
            "0 Building the doc database \"Browser Clip\"\n"
            "0 Wrote Browser_Clip.pdb to the output folder\n"
            "1 pagegrab -r1 wrote no answer (no status.out)\n"
            "0 Queued x.prc for the handheld\n"
            "2 Done, 1 page missed.\n");
}

}  // namespace
}  // namespace cliphost::serve
