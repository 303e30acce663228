// The progress of a running task as text the pages can read while it grows: an output
// stream for the task runner that keeps what a terminal would show. A carriage return
// starts the current line again (the fetch byte counter redraws its line), and
// terminal control sequences are dropped.
#pragma once
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

namespace host::web {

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

}  // namespace host::web
