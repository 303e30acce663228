// The progress of a running task as text the pages can read while it grows: an output
// stream for the task runner that keeps what a terminal would show. A carriage return
// starts the current line again (the fetch byte counter redraws its line), and
// terminal control sequences are dropped.
#pragma once
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace cliphost::serve {

class RunLogBuffer : public std::streambuf {
 public:
  // The text so far (lines end in "\n"; the last may be a line in progress).
  std::string text() const;

 protected:
  int_type overflow(int_type character) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;

 private:
  void put(char character);  // with the lock held
  enum class State { text, escape, control_sequence } state_ = State::text;
  std::string text_;
  mutable std::mutex mutex_;
};

class RunLog : public std::ostream {
 public:
  RunLog() : std::ostream(&buffer_) {}
  std::string text() const { return buffer_.text(); }

 private:
  RunLogBuffer buffer_;
};

// A line of the log as the run page shows it first: what happened to pages and databases,
// in the user's words. The host's inner steps (plug-in starts, work files) are left to
// the whole log behind "Details".
struct LogStep {
  enum class Kind { step, fault, outcome } kind = Kind::step;
  std::string text;
};
// The steps of `log` (lines as RunLog keeps them) of a run of the plug-in `plugin`, in
// order; a line the table does not know (a plug-in's own message) is a step as it stands.
std::vector<LogStep> log_steps(std::string_view log, std::string_view plugin);

}  // namespace cliphost::serve
