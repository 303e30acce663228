// Ctrl-C (SIGINT) and SIGTERM stop serve, or a task of run, cleanly: the signal handler
// only writes a byte into a pipe, and a thread reading the pipe calls the stop function.
// A second signal ends the program at once (the first puts the default action back).
#pragma once
#include <functional>
#include <thread>

namespace cliphost {

class StopSignals {
 public:
  explicit StopSignals(std::function<void()> on_stop);
  ~StopSignals();  // the previous handlers come back; the thread ends
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  std::function<void()> on_stop_;
  int pipe_[2] = {-1, -1};
  std::thread watcher_;
};

}  // namespace cliphost
