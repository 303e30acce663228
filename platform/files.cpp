// File rename, delete and existence over POSIX, and replacing a file through a
// temporary one in its folder.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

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

namespace {

std::string folder_of(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string last_part_of(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// The permissions the new file gets: those of the regular file it replaces, else what
// fopen would give (0666 less the umask, read from /proc so that no other thread sees a
// changed umask).
mode_t new_file_mode(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  mode_t mask = 022;
  if (File status = open_file("/proc/self/status", "r")) {
    char line[128];
    unsigned value = 0;
    while (std::fgets(line, sizeof line, status.get())) {
      if (std::sscanf(line, "Umask: %o", &value) == 1) mask = static_cast<mode_t>(value);
    }
  }
  return 0666 & ~mask;
}

// A new file in the folder that has no name yet, so a kill cannot leave it
// behind. -1 where the file system cannot make one.
int open_nameless(const std::string& folder) {
#ifdef O_TMPFILE
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#else
  (void)folder;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

// Gives the nameless file `fd` a unique name in its folder: `name` is a pattern
// whose last six characters are replaced with random letters until the name is
// free.
bool name_nameless(int fd, std::string& name) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string proc = "/proc/self/fd/" + std::to_string(fd);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = name.size() - 6; i < name.size(); ++i) name[i] = letters[random() % 36];
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

Failure failure_of(int code) { return Failure{std::strerror(code)}; }

void sync_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);  // best effort: the rename itself has already happened
  ::close(fd);
}

}  // namespace

bool can_replace_file(const std::string& path) {
  struct stat info;
  if (path.empty() || path.back() == '/') return false;
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return false;
  return ::access(folder_of(path).c_str(), W_OK | X_OK) == 0;
}

Status replace_file(const std::string& path, std::string_view bytes) {
  std::string folder = folder_of(path);
  std::string temporary = folder + "/." + last_part_of(path) + ".XXXXXX";
  bool named = false;
  int fd = open_nameless(folder);
  if (fd < 0) {
    fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return failure_of(errno);
    named = true;
  }
  (void)::fchmod(fd, new_file_mode(path));
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  if (ok && !named) {
    ok = name_nameless(fd, temporary);
    named = ok;
  }
  int code = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    if (named) ::unlink(temporary.c_str());
    return failure_of(code);
  }
  sync_folder(folder);
  return {};
}

}  // namespace platform
