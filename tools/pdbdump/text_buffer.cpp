// The text buffer: an anonymous mapping, its start moved to a huge-page boundary.
#include "tools/pdbdump/text_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace pdbdump {
namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;

}  // namespace

TextBuffer::TextBuffer(std::size_t size) {
  mapped_ = size + huge_page;
  void* mapping = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return;
  mapping_ = mapping;
  auto start = (reinterpret_cast<std::uintptr_t>(mapping) + huge_page - 1) & ~(huge_page - 1);
  data_ = reinterpret_cast<char*>(start);
  // Only a hint: without huge pages the buffer works the same, a little slower.
  ::madvise(data_, size, MADV_HUGEPAGE);
}

TextBuffer::~TextBuffer() {
  if (mapping_) ::munmap(mapping_, mapped_);
}

}  // namespace pdbdump
