// Output streams of the commands and their closing messages.
#include "net/http/output.h"

namespace http {

Output::Output(const std::string& name, const char* mode, bool text_mode)
    : name_(name), file_(platform::open_file(name, mode)), stream_(file_.get()), text_mode_(text_mode) {
  // Unbuffered: every chunk reaches the file as soon as it is received, and the chunks
  // are large enough that a stream buffer would only add a copy.
  if (stream_) std::setvbuf(stream_, nullptr, _IONBF, 0);
}

bool Output::write(std::string_view bytes) {
  if (bytes.empty()) return true;
  if (text_mode_) return platform::write_text(stream_, bytes);
  return std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size();
}

bool Output::flush() { return std::fflush(stream_) == 0 && !std::ferror(stream_); }

bool Output::close() {
  if (!file_) return flush();
  bool failed = std::ferror(stream_) != 0;
  stream_ = nullptr;
  return std::fclose(file_.release()) == 0 && !failed;
}

void report_end(const Transfer& transfer, std::FILE* err) {
  if (transfer.last_receive < 0)
    std::fprintf(err, "\nError during read: %ld\n%ld bytes transferred", static_cast<long>(transfer.last_error),
                 transfer.total);
  else
    std::fprintf(err, "\nSuccess!  Retrieved %ld bytes.\n", transfer.total);
}

void close_and_report(Output& output, const Transfer& transfer, std::FILE* err) {
  if (!output.close()) {
    std::fputs("\nError writing to file.\n", err);
    return;
  }
  report_end(transfer, err);
}

void report_open_failure(const std::string& name, std::FILE* err) {
  std::fprintf(err, "Couldn't open %s for output.\n", name.c_str());
}

}  // namespace http
