// Entry look-ups and capped reads over libzip.
#include "plugins/bookclip/book_archive.h"

#include <zip.h>

#include <algorithm>

namespace bookclip {
namespace {

// Opens a zip archive read-only through libzip and unpacks entries by name, under one size limit
// for each entry and another for all reads together. A failed open leaves the archive null, after
// which look-ups find nothing and reads report the entry as missing. Reads share a running total,
// so what one entry may unpack to depends on those read before it.
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// "64 MiB", or the bytes when the size is no whole number of MiB.
std::string size_text(std::uint64_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

BookArchive::BookArchive(const std::string& path, const ArchiveLimits& limits, std::string& problem)
    : limits_(limits) {
  int error_code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error_code);
  if (archive_) return;
  if (error_code == ZIP_ER_NOZIP) {
    problem = "it is not a zip archive";
    return;
  }
  zip_error_t error;
  zip_error_init_with_code(&error, error_code);
  // The message is copied before zip_error_fini, which may free the text it points to.
  problem = std::string("it cannot be read as a zip archive: ") + zip_error_strerror(&error);
  zip_error_fini(&error);
}

BookArchive::~BookArchive() {
  // Closes the archive without writing anything back.
  if (archive_) zip_discard(archive_);
}

bool BookArchive::has(std::string_view name) const {
  // The copy supplies the terminating zero that libzip needs and a string_view may lack.
  return archive_ && zip_name_locate(archive_, std::string(name).c_str(), 0) >= 0;
}

bool BookArchive::read(std::string_view name, std::string& bytes, std::string& problem) {
  bytes.clear();
  zip_int64_t index = archive_ ? zip_name_locate(archive_, std::string(name).c_str(), 0) : -1;
  if (index < 0) {
    problem = quoted(name) + " is missing";
    return false;
  }
  zip_stat_t status;
  zip_stat_init(&status);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &status) != 0) {
    problem = quoted(name) + " cannot be read: " + zip_strerror(archive_);
    return false;
  }
  std::uint64_t room = limits_.max_entry_bytes;
  // The room is the smaller of the entry limit and what is left of the total: with limits of 64
  // and 100 MiB and 70 MiB already read, it is 30 MiB, and the message names that figure. The min
  // keeps the difference from falling below zero.
  if (limits_.max_total_bytes - std::min(total_read_, limits_.max_total_bytes) < room)
    room = limits_.max_total_bytes - std::min(total_read_, limits_.max_total_bytes);
  std::string too_large = quoted(name) + " unpacks to more than " + size_text(room);
  // A stated size that is too large is refused before anything is unpacked.
  if ((status.valid & ZIP_STAT_SIZE) && status.size > room) {
    problem = too_large;
    return false;
  }
  std::unique_ptr<zip_file_t, EntryCloser> entry(
      zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
  if (!entry) {
    problem = quoted(name) + " cannot be read: " + zip_strerror(archive_);
    return false;
  }
  if (status.valid & ZIP_STAT_SIZE) bytes.reserve(static_cast<std::size_t>(status.size));
  // The stated size is checked again while reading, whatever the archive claims.
  char buffer[65536];
  zip_int64_t length;
  while ((length = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) {
    // Tested before appending, so `bytes` never grows past the room.
    if (bytes.size() + static_cast<std::uint64_t>(length) > room) {
      problem = too_large;
      bytes.clear();
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(length));
  }
  // The loop ends on 0 at the end of the entry and on a negative value for an error; the part
  // already unpacked is then dropped.
  if (length < 0) {
    problem = quoted(name) + " is damaged: " + zip_file_strerror(entry.get());
    bytes.clear();
    return false;
  }
  // Only complete reads count towards the total.
  total_read_ += bytes.size();
  return true;
}

}  // namespace bookclip
