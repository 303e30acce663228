// The text buffer: an anonymous mapping, its start moved to a huge-page boundary.
#include "formats/text_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace formats {
namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;

// Only a hint, for the whole huge pages inside the range: without them everything works
// the same, a little slower.
void advise_huge_pages(void* start, std::size_t size) {
  auto first = (reinterpret_cast<std::uintptr_t>(start) + huge_page - 1) & ~(huge_page - 1);
  auto last = (reinterpret_cast<std::uintptr_t>(start) + size) & ~(huge_page - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

TextBuffer::TextBuffer(std::size_t size) {
  // Whole huge pages from an aligned start: one more page of mapping leaves room to align.
  std::size_t pages = (size + huge_page - 1) / huge_page * huge_page;
  mapped_ = pages + huge_page;
  void* mapping =
      ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return;
  mapping_ = mapping;
  auto start = (reinterpret_cast<std::uintptr_t>(mapping) + huge_page - 1) & ~(huge_page - 1);
  data_ = reinterpret_cast<char*>(start);
  advise_huge_pages(data_, pages);
}

TextBuffer::~TextBuffer() {
  if (mapping_) ::munmap(mapping_, mapped_);
}

void reserve_for_file(const std::string& path, std::string& bytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size < huge_page) return;
  bytes.reserve(static_cast<std::size_t>(size));
  advise_huge_pages(bytes.data(), bytes.capacity());
}

}  // namespace formats
