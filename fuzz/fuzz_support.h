// Helpers the fuzz targets share: a reusable scratch stream over a temporary file, a
// stream and an ostream that drop what is written, and a reader of the control bytes
// that some targets take from the front of an input.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace fuzz {

// One temporary file per target, emptied for each input: the readers need real seekable
// streams (binary, read and write), and creating a file per input would cost more than
// the parse itself.
class ScratchFile {
 public:
  ScratchFile() : file_(std::tmpfile()) {}
  ~ScratchFile() {
    if (file_) std::fclose(file_);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Empties the file and leaves the stream at its start, flags cleared.
  std::FILE* empty() {
    std::fflush(file_);
    if (ftruncate(fileno(file_), 0) != 0) std::perror("ftruncate");
    std::rewind(file_);
    return file_;
  }
  // Holds exactly `bytes`, the stream at its start.
  std::FILE* holding(std::string_view bytes) {
    empty();
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fflush(file_);
    std::rewind(file_);
    return file_;
  }
  // Everything written so far; the stream is left at its end.
  std::string contents() {
    std::fflush(file_);
    std::rewind(file_);
    std::string bytes;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file_)) > 0;)
      bytes.append(block, got);
    std::fseek(file_, 0, SEEK_END);
    return bytes;
  }
  std::FILE* get() const { return file_; }

 private:
  std::FILE* file_;
};

// A C stream that swallows everything (for consoles and error streams).
inline std::FILE* null_stream() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  return sink;
}

// An ostream that swallows everything.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c == traits_type::eof() ? traits_type::not_eof(c) : c; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};
inline std::ostream& null_ostream() {
  static NullBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

// Takes control bytes off the front of an input; past its end every byte reads as 0.
class InputBytes {
 public:
  InputBytes(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}
  std::uint8_t take() {
    if (rest_.empty()) return 0;
    std::uint8_t byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  // Up to `count` bytes as text.
  std::string_view take_text(std::size_t count) {
    std::string_view text = rest_.substr(0, count);
    rest_.remove_prefix(text.size());
    return text;
  }
  // The text up to the first `stop` byte (dropped), or all that is left.
  std::string_view take_until(char stop) {
    std::size_t at = rest_.find(stop);
    std::string_view text = rest_.substr(0, at);
    rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
    return text;
  }
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace fuzz
