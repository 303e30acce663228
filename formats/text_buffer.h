// A large buffer for a decoded text, taken straight from the system and backed by huge
// pages where the system allows, so filling 16 MiB faults a few times rather than 4096;
// and the same hint for the string a database file is read into.
#pragma once
#include <cstddef>
#include <string>

namespace formats {

class TextBuffer {
 public:
  // Room for `size` bytes (not zero-filled); data() is null when the system refused.
  explicit TextBuffer(std::size_t size);
  ~TextBuffer();
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  char* data() const { return data_; }

 private:
  void* mapping_ = nullptr;
  std::size_t mapped_ = 0;
  char* data_ = nullptr;
};

// Reserves room in `bytes` for the file at `path` (when it is a regular file) and asks
// for huge pages under it, before the file is read into it.
void reserve_for_file(const std::string& path, std::string& bytes);

}  // namespace formats
