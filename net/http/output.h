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
  explicit Output(std::FILE* stream, bool text_mode = false) : stream_(stream), text_mode_(text_mode) {}
  // A named file opened with `mode` ("wb" new, "r+b" existing); check `is_open()`.
  Output(const std::string& name, const char* mode, bool text_mode = false);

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
  std::string name_;
  platform::File file_;
  std::FILE* stream_ = nullptr;
  bool text_mode_ = false;
};

// How the receiving ended: the last recv result, its error number, the bytes written.
struct Transfer {
  long last_receive = 0;
  int last_error = 0;
  long total = 0;
};

// "\nError during read: ..." after a failed recv, otherwise "\nSuccess!  Retrieved ...".
void report_end(const Transfer& transfer, std::FILE* err);
// Closes the output, then reports its failure or the end of the transfer.
void close_and_report(Output& output, const Transfer& transfer, std::FILE* err);

void report_open_failure(const std::string& name, std::FILE* err);

}  // namespace http
