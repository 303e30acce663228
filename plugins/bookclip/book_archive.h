// A book's zip archive read in memory through libzip: entries are looked up by their
// names inside the archive (never taken as paths of this system), read only when the book
// uses them, and each is capped in size.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;

namespace bookclip {

struct ArchiveLimits {
  std::uint64_t max_entry_bytes = 64ull << 20;   // one entry, unpacked
  std::uint64_t max_total_bytes = 512ull << 20;  // all entries read, together
};

class BookArchive {
 public:
  // Opens the zip archive at `path`; on failure `is_open()` is false and `problem` says
  // why ("it is not a zip archive", "it is damaged: ...").
  BookArchive(const std::string& path, const ArchiveLimits& limits, std::string& problem);
  ~BookArchive();
  BookArchive(const BookArchive&) = delete;
  BookArchive& operator=(const BookArchive&) = delete;

  bool is_open() const { return archive_ != nullptr; }
  // Whether the archive holds an entry named exactly `name`.
  bool has(std::string_view name) const;
  // The entry's bytes. False, with `problem` naming the entry, when it is missing, larger
  // than the limits or damaged.
  bool read(std::string_view name, std::string& bytes, std::string& problem);

 private:
  struct zip* archive_ = nullptr;
  ArchiveLimits limits_;
  std::uint64_t total_read_ = 0;
};

}  // namespace bookclip
