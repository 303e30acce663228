// A large buffer for a decoded text, taken straight from the system and backed by huge
// pages where the system allows, so filling 16 MiB faults a few times rather than 4096.
#pragma once
#include <cstddef>

namespace pdbdump {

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

}  // namespace pdbdump
