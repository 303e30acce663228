// Output streams of the commands and their closing messages.
#include "net/http/output.h"

#include <sys/stat.h>
#include <unistd.h>

namespace http {

// Carries a transfer's bytes to their destination and turns its end into a message and an exit
// status. An Output borrows the caller's stream or owns a named file through file_; writing goes
// through stream_ in both cases. A deferred one holds just its name and mode until open() is
// called.
Output::Output(const std::string& name, const char* mode, bool text_mode)
    : name_(name), mode_(mode), text_mode_(text_mode) {
  open();
}

Output Output::deferred(const std::string& name, const char* mode, bool text_mode) {
  Output output;
  output.name_ = name;
  output.mode_ = mode;
  output.text_mode_ = text_mode;
  return output;
}

bool Output::can_open() const {
  if (stream_) return true;
  struct stat info;
  // An existing name must be a writable non-directory; for a new one the folder must allow
  // creating an entry.
  if (::stat(name_.c_str(), &info) == 0)
    return !S_ISDIR(info.st_mode) && ::access(name_.c_str(), W_OK) == 0;
  std::size_t slash = name_.find_last_of('/');
  // "out.bin" gives ".", "/out.bin" gives "/", and "a/out.bin" gives "a".
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name_.substr(0, slash);
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool Output::open() {
  if (stream_) return true;
  file_ = platform::open_file(name_, mode_);
  stream_ = file_.get();
  // Unbuffered: every chunk reaches the file as soon as it is received, and the
  // chunks are large enough that a stream buffer would only add a copy.
  if (stream_) std::setvbuf(stream_, nullptr, _IONBF, 0);
  return stream_ != nullptr;
}

bool Output::write(std::string_view bytes) {
  if (bytes.empty()) return true;
  if (text_mode_) return platform::write_text(stream_, bytes);
  return std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size();
}

bool Output::flush() { return std::fflush(stream_) == 0 && !std::ferror(stream_); }

bool Output::close() {
  // A borrowed stream is flushed and stays open for its owner.
  if (!file_) return flush();
  // Read before fclose, after which the stream is gone; it catches a write that failed earlier.
  bool failed = std::ferror(stream_) != 0;
  stream_ = nullptr;
  return std::fclose(file_.release()) == 0 && !failed;
}

int report_end(const Transfer& transfer, std::FILE* err) {
  if (transfer.last_receive < 0 && transfer.idle_seconds > 0) {
    std::fprintf(err,
                 "\nError: the server sent nothing for %d seconds.\n%ld bytes "
                 "transferred\n",
                 transfer.idle_seconds, transfer.total);
    return transfer_failed;
  }
  if (transfer.last_receive < 0) {
    std::fprintf(err, "\nError during read: %ld\n%ld bytes transferred",
                 static_cast<long>(transfer.last_error), transfer.total);
    return transfer_failed;
  }
  // Kept header bytes do not count: a total of 700 with body_offset 200 is a body of 500, too
  // short for an announced 600. A body longer than announced passes.
  long body = transfer.total - transfer.body_offset;
  if (body < transfer.expected_length) {
    std::fprintf(err, "\nError: the server closed the connection after %ld of %ld bytes.\n", body,
                 transfer.expected_length);
    return transfer_failed;
  }
  std::fprintf(err, "\nSuccess!  Retrieved %ld bytes.\n", transfer.total);
  return 0;
}

int close_and_report(Output& output, const Transfer& transfer, std::FILE* err) {
  // A failed close takes precedence, so success is not reported for data that did not reach the
  // file.
  if (!output.close()) {
    std::fputs("\nError writing to file.\n", err);
    return transfer_failed;
  }
  return report_end(transfer, err);
}

void report_open_failure(const std::string& name, std::FILE* err) {
  std::fprintf(err, "Couldn't open %s for output.\n", name.c_str());
}

}  // namespace http
