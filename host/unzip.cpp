// Archive extraction through libzip, with every entry name and size checked first.
#include "host/unzip.h"

#include <zip.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "host/work_paths.h"
#include "platform/textfile.h"

namespace host {
namespace {

// Reads a zip archive in two passes, so that a bad entry is found before the disk is touched.
// unzip_archive opens the archive and has list_entries turn its directory into Entry records,
// judging names and announced sizes; only then does it clear the target folder, so a refused
// archive leaves the old contents in place. extract_entry then streams one file at a time, adding
// to a byte total that unzip_archive holds across the calls. The archive handle has to outlive
// each entry handle, which reads through it.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The index opens the entry later without a second name lookup. The name is kept without its
// closing slash, so is_folder alone records that the entry was a folder.
struct Entry {
  zip_uint64_t index;
  std::string name;
  bool is_folder;
};

// Every entry, checked, before anything is written.
platform::Result<std::vector<Entry>> list_entries(zip_t* archive, const UnzipLimits& limits,
                                                  const std::string& folder) {
  std::vector<Entry> entries;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count > limits.max_entries)
    return platform::Failure{"the archive has " + std::to_string(count) +
                             " entries, more than the limit of " +
                             std::to_string(limits.max_entries)};
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t status;
    zip_stat_init(&status);
    // ZIP_FL_ENC_RAW returns the name's bytes as stored, with no character set conversion by
    // libzip. The valid bits say which fields of the status were filled in, so the name is used
    // only when its bit is set.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &status) != 0 ||
        !(status.valid & ZIP_STAT_NAME))
      return platform::Failure{"entry " + std::to_string(i) + " cannot be read"};
    std::string name = status.name;
    // Either kind of slash at the end marks a folder, and one is cut off before the path check:
    // "docs/" is checked and kept as "docs".
    bool is_folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    std::string checked = is_folder ? name.substr(0, name.size() - 1) : name;
    if (platform::Result<std::string> inside = path_inside(folder, checked, false); !inside)
      return platform::Failure{"refused entry \"" + name + "\": " + inside.message()};
    // A size the archive does not state counts as 0 here, so such an entry is bounded only by the
    // byte count in extract_entry.
    std::uint64_t size = (status.valid & ZIP_STAT_SIZE) ? status.size : 0;
    if (size > limits.max_entry_bytes)
      return platform::Failure{"refused entry \"" + name + "\": " + std::to_string(size) +
                               " bytes, more than the limit of " +
                               std::to_string(limits.max_entry_bytes)};
    total += size;
    // Reaching a limit exactly is allowed: with the default limits, four entries of 64 MiB make
    // 256 MiB and pass, and one further byte refuses the archive.
    if (total > limits.max_total_bytes)
      return platform::Failure{"the archive holds more than the limit of " +
                               std::to_string(limits.max_total_bytes) + " bytes"};
    entries.push_back({static_cast<zip_uint64_t>(i), checked, is_folder});
  }
  return entries;
}

// Copies one entry's bytes, counting them against both limits.
platform::Status extract_entry(zip_t* archive, const Entry& entry, const std::string& path,
                               const UnzipLimits& limits, std::uint64_t& total) {
  std::unique_ptr<zip_file_t, EntryCloser> in(zip_fopen_index(archive, entry.index, 0));
  if (!in)
    return platform::Failure{"cannot read entry \"" + entry.name + "\": " + zip_strerror(archive)};
  platform::File out = platform::open_file(path, "wb");
  if (!out) return platform::Failure{"cannot create " + path};
  std::uint64_t written = 0;
  char buffer[65536];
  zip_int64_t length;
  while ((length = zip_fread(in.get(), buffer, sizeof buffer)) > 0) {
    // Both counts grow before the chunk is written, so the chunk that crosses a limit never
    // reaches the disk. Chunks written earlier stay in the file.
    written += static_cast<std::uint64_t>(length);
    total += static_cast<std::uint64_t>(length);
    if (written > limits.max_entry_bytes || total > limits.max_total_bytes)
      return platform::Failure{"entry \"" + entry.name + "\" unpacks to more than the limit"};
    if (std::fwrite(buffer, 1, static_cast<std::size_t>(length), out.get()) !=
        static_cast<std::size_t>(length))
      return platform::Failure{"cannot write " + path};
  }
  // zip_fread gives 0 at the end of the entry and a negative number on an error. Both end the
  // loop, and this test tells them apart.
  if (length < 0)
    return platform::Failure{"entry \"" + entry.name +
                             "\" is damaged: " + zip_file_strerror(in.get())};
  return {};
}

}  // namespace

platform::Result<std::vector<std::string>> unzip_archive(const std::string& archive_path,
                                                         const std::string& folder,
                                                         const UnzipLimits& limits) {
  int error_code = 0;
  Archive archive(zip_open(archive_path.c_str(), ZIP_RDONLY, &error_code));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, error_code);
    // The text belongs to the error object, so it is copied into the message before zip_error_fini
    // releases it.
    std::string message = "not a zip archive: " + std::string(zip_error_strerror(&error));
    zip_error_fini(&error);
    return platform::Failure{message};
  }
  platform::Result<std::vector<Entry>> entries = list_entries(archive.get(), limits, folder);
  if (!entries) return platform::Failure{entries.message()};

  // A fresh folder, so files of an earlier task are never installed with this one's.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  // create_directories also returns false when the folder already exists, so is_directory decides
  // whether that is a failure.
  if (!std::filesystem::create_directories(folder, ignored) &&
      !std::filesystem::is_directory(folder))
    return platform::Failure{"cannot create " + folder};
  std::vector<std::string> files;
  std::uint64_t total = 0;
  for (const Entry& entry : *entries) {
    std::string path = *path_inside(folder, entry.name, false);  // checked by list_entries
    std::filesystem::path target(path);
    std::error_code made;
    // An archive may list a file before its folder, or never list the folder, so the parent is
    // made for each file. If that fails, extract_entry reports that it cannot create the file.
    std::filesystem::create_directories(entry.is_folder ? target : target.parent_path(), made);
    if (entry.is_folder) continue;
    if (platform::Status extracted = extract_entry(archive.get(), entry, path, limits, total);
        !extracted)
      return platform::Failure{extracted.message()};
    files.push_back(entry.name);
  }
  return files;
}

}  // namespace host
