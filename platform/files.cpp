// File rename, delete and existence over POSIX.
#include "platform/files.h"

#include <cstdio>
#include <sys/stat.h>

#include "platform/textfile.h"

namespace platform {

bool file_exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool rename_file(const std::string& from, const std::string& to) {
  if (file_exists(to)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool read_binary_file(const std::string& path, std::string& bytes) {
  File file = open_file(path, "rb");
  if (!file) return false;
  bytes.clear();
  // One allocation for a regular file, instead of one doubling after another.
  struct stat info;
  if (::fstat(::fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
  return !std::ferror(file.get());
}

bool write_binary_file(const std::string& path, std::string_view bytes) {
  File file = open_file(path, "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace platform
