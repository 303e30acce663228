// Text-mode files: LF in memory, CR LF on disk.
#include "platform/textfile.h"

#include "platform/files.h"

namespace platform {

// Converts between LF in memory and CR LF on disk, for strings, whole files and streams. The
// writers convert the full text before one fwrite, while TextReader converts as it goes, with one
// character of look-ahead. Files are opened in binary mode here, so the C library adds no
// conversion of its own.
File open_file(const std::string& path, const char* mode) {
  return File(std::fopen(path.c_str(), mode));
}

std::string to_text_mode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (char c : text) {
    // A CR already present is kept: "a\r\n" becomes "a\r\r\n", which from_text_mode turns back
    // into "a\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string from_text_mode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

bool write_text(std::FILE* file, std::string_view text) {
  std::string bytes = to_text_mode(text);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool write_text_file(const std::string& path, std::string_view text) {
  File file = open_file(path, "wb");
  if (!file) return false;
  bool written = write_text(file.get(), text);
  // Buffered data may fail to reach the disk only at fclose, so its result counts too. It stands
  // first so that the file is closed even after a failed write.
  return std::fclose(file.release()) == 0 && written;
}

bool append_text_file(const std::string& path, std::string_view text) {
  // Unlike "ab", this mode does not create a missing file.
  File file = open_file(path, "r+b");
  if (!file) return false;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  bool written = write_text(file.get(), text);
  return std::fclose(file.release()) == 0 && written;
}

int TextReader::get() {
  int c;
  // EOF - 1 means nothing is held back; EOF itself can be held, after a CR that ends the input.
  if (pending_ != EOF - 1) {
    c = pending_;
    pending_ = EOF - 1;
  } else {
    c = std::getc(file_);
  }
  if (c != '\r') return c;
  int next = std::getc(file_);
  if (next == '\n') return '\n';
  // Held rather than returned, so that in CR CR LF the second CR can still pair with the LF.
  pending_ = next;
  return '\r';
}

bool TextReader::read_piece(std::string& piece, std::size_t max_chars) {
  piece.clear();
  while (piece.size() < max_chars) {
    int c = get();
    if (c == EOF) break;
    piece += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !piece.empty();
}

bool read_text_file(const std::string& path, std::string& text) {
  std::string bytes;
  if (!read_binary_file(path, bytes)) return false;
  text = from_text_mode(bytes);
  return true;
}

}  // namespace platform
