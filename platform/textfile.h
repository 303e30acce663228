// Text-mode files: on disk each line ends in CR LF, in memory in LF alone.
// Every file the kit calls "text" goes through here; binary files never do.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file) std::fclose(file);
  }
};
// An open C stream that closes itself; keeps seek, tell and truncate at hand.
using File = std::unique_ptr<std::FILE, FileCloser>;

File open_file(const std::string& path, const char* mode);

// LF becomes CR LF (what writing in text mode does).
std::string to_text_mode(std::string_view text);
// CR LF becomes LF (what reading in text mode does); a lone CR stays.
std::string from_text_mode(std::string_view bytes);

// Writes `text` in text mode to an open stream; false on a write error.
bool write_text(std::FILE* file, std::string_view text);

// Creates or empties `path` and writes `text` in text mode. False if it cannot be opened.
bool write_text_file(const std::string& path, std::string_view text);
// Appends `text` in text mode to an existing file; writes nothing if `path` does not exist.
bool append_text_file(const std::string& path, std::string_view text);

// Reads a stream in text mode, a piece at a time, as fgets does.
class TextReader {
 public:
  explicit TextReader(std::FILE* file) : file_(file) {}
  // Next character with CR LF read as LF, or EOF.
  int get();
  // Reads at most `max_chars` characters, stopping after a LF (which is kept).
  // False at end of input with nothing read.
  bool read_piece(std::string& piece, std::size_t max_chars);

 private:
  std::FILE* file_;
  int pending_ = EOF - 1;  // a character read ahead after a CR, if any
};

// The whole file read in text mode; false if it cannot be read, or is no regular file or
// larger than the read limit (platform/files.h).
bool read_text_file(const std::string& path, std::string& text);

}  // namespace platform
