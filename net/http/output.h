// Where a command's data goes: a named file or standard output, binary or with LF
// written as CR LF, and the closing messages shared by the commands.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/textfile.h"

namespace http {

class Output {
 public:
  // Standard output (or whatever stream the caller hands in).
  explicit Output(std::FILE* stream, bool text_mode = false)
      : stream_(stream), text_mode_(text_mode) {}
  // A named file opened with `mode` ("wb" new, "r+b" existing); check
  // `is_open()`.
  Output(const std::string& name, const char* mode, bool text_mode = false);
  // A named file opened only by `open()`, so that an existing one is truncated
  // only once the server has answered with success.
  static Output deferred(const std::string& name, const char* mode, bool text_mode = false);

  // Whether the deferred file could be opened, as far as can be told
  // beforehand.
  bool can_open() const;
  // Opens the deferred file (an open one stays as it is); false when that
  // fails.
  bool open();

  bool is_open() const { return stream_ != nullptr; }
  bool named() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  std::FILE* stream() const { return stream_; }

  // Writes the bytes, each LF as CR LF in text mode; false on a write error.
  bool write(std::string_view bytes);
  // Flushes; false on a write error.
  bool flush();
  // Closes a named file (flushes standard output); false when that fails.
  bool close();

 private:
  Output() = default;

  std::string name_;
  const char* mode_ = "wb";
  platform::File file_;
  std::FILE* stream_ = nullptr;
  bool text_mode_ = false;
};

// The exit status of a transfer that got connected and then failed: an error
// answer, a write error, a short body, a closed or silent connection.
constexpr int transfer_failed = 1;

// How the receiving ended: the last recv result, its error number, the bytes
// written, whether the idle limit ran out, and the length the server announced
// (0: unknown).
struct Transfer {
  long last_receive = 0;
  int last_error = 0;
  long total = 0;
  int idle_seconds = 0;  // > 0: the last recv failed because nothing came for this long
  long expected_length = 0;
  long body_offset = 0;  // bytes of `total` that came before the body (headers kept)
};

// "\nError during read: ..." after a failed recv (a message of its own when the
// server fell silent), an error for a body shorter than announced, otherwise
// "\nSuccess!  Retrieved ...". The exit status: 0 for success, else
// transfer_failed.
int report_end(const Transfer& transfer, std::FILE* err);
// Closes the output, then reports its failure or the end of the transfer; the
// exit status.
int close_and_report(Output& output, const Transfer& transfer, std::FILE* err);

void report_open_failure(const std::string& name, std::FILE* err);

}  // namespace http
