// cliphost's live line on a terminal: where the running round of fetches stands, drawn
// below the task's log and wiped before each log line, so the log reads as without it.
#pragma once
#include <chrono>
#include <ostream>
#include <streambuf>

#include "host/task_runner.h"

namespace cliphost {

// The task's progress stream (a stream over this buffer) and its progress listener
// (show) in one: text written to the stream first wipes the line.
class ProgressLine : public std::streambuf {
 public:
  explicit ProgressLine(std::ostream& terminal) : terminal_(terminal) {}
  ~ProgressLine() override { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Draws the line while the round has fetches under way, and wipes it once they are
  // done. A lone fetch shows its address and bytes, a round its count of pages, bytes
  // and the time since the task started.
  void show(const host::RunProgress& progress);
  void clear();

 protected:
  int overflow(int character) override;
  int sync() override;

 private:
  std::ostream& terminal_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace cliphost
