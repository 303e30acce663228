// File rename, delete and existence over POSIX, reads of regular files only, and
// replacing a file through a temporary one in its folder.
#include "platform/files.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

namespace {

// File systems whose files are the kernel's views, not documents: their sizes are 0 or
// made up, and reading them can hand out secrets (/proc/self/environ).
bool is_kernel_file_system(int fd) {
  static const long kinds[] = {
      PROC_SUPER_MAGIC,   SYSFS_MAGIC,         DEBUGFS_MAGIC, TRACEFS_MAGIC,  SECURITYFS_MAGIC,
      CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, BPF_FS_MAGIC,  EFIVARFS_MAGIC, PSTOREFS_MAGIC};
  struct statfs status;
  if (::fstatfs(fd, &status) != 0) return true;
  for (long kind : kinds)
    if (static_cast<long>(status.f_type) == kind) return true;
  return false;
}

ReadFault fault_of_errno() {
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
      return ReadFault::missing;
    case ELOOP:
    case EXDEV:
      return ReadFault::outside_folder;
    default:
      return ReadFault::unreadable;
  }
}

// Keeps `fd` (opened with O_NONBLOCK) only if it is a regular file of a disk file system.
File regular_stream(int fd, ReadFault* fault) {
  ReadFault found = ReadFault::none;
  struct stat info;
  if (fd < 0) {
    found = fault_of_errno();
  } else if (::fstat(fd, &info) != 0) {
    found = ReadFault::unreadable;
  } else if (!S_ISREG(info.st_mode) || is_kernel_file_system(fd)) {
    found = ReadFault::not_regular;
  }
  if (found == ReadFault::none) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (std::FILE* stream = ::fdopen(fd, "rb")) {
      if (fault) *fault = ReadFault::none;
      return File(stream);
    }
    found = ReadFault::unreadable;
  }
  if (fd >= 0) ::close(fd);
  if (fault) *fault = found;
  return nullptr;
}

constexpr int read_flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// openat2 keeps the whole resolution beneath the folder; where the kernel (or a sandbox)
// lacks it, the resolved path is checked to lie inside the resolved folder instead.
int open_beneath(const std::string& folder, const std::string& name) {
  int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return -1;
  open_how how{};
  how.flags = read_flags;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  int fd = static_cast<int>(::syscall(SYS_openat2, folder_fd, name.c_str(), &how, sizeof how));
  int code = errno;
  ::close(folder_fd);
  if (fd >= 0 || (code != ENOSYS && code != EPERM && code != E2BIG)) {
    errno = code;
    return fd;
  }
  char resolved_folder[PATH_MAX];
  char resolved[PATH_MAX];
  if (!::realpath(folder.c_str(), resolved_folder)) return -1;
  if (!::realpath((folder + "/" + name).c_str(), resolved)) return -1;
  std::string inside = std::string(resolved_folder) + "/";
  if (std::string_view(resolved).substr(0, inside.size()) != inside) {
    errno = EXDEV;
    return -1;
  }
  return ::open(resolved, read_flags | O_NOFOLLOW);
}

}  // namespace

std::string read_fault_text(ReadFault fault, std::uint64_t max_bytes) {
  switch (fault) {
    case ReadFault::none:
      return "";
    case ReadFault::missing:
      return "no such file";
    case ReadFault::not_regular:
      return "not a regular file";
    case ReadFault::too_large:
      return "larger than the limit of " + std::to_string(max_bytes) + " bytes";
    case ReadFault::outside_folder:
      return "it leads out of its folder";
    case ReadFault::unreadable:
      break;
  }
  return "it cannot be read";
}

File open_regular_file(const std::string& path, ReadFault* fault) {
  return regular_stream(::open(path.c_str(), read_flags), fault);
}

File open_regular_file_inside(const std::string& folder, const std::string& name,
                              ReadFault* fault) {
  return regular_stream(open_beneath(folder, name), fault);
}

ReadFault read_all(std::FILE* file, std::string& bytes, std::uint64_t max_bytes) {
  bytes.clear();
  // One allocation for a file of known size, instead of one doubling after another.
  struct stat info;
  if (::fstat(::fileno(file), &info) == 0 && info.st_size > 0 &&
      static_cast<std::uint64_t>(info.st_size) <= max_bytes)
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (bytes.size() + got > max_bytes) {
      bytes.clear();
      return ReadFault::too_large;
    }
    bytes.append(buffer, got);
  }
  return std::ferror(file) ? ReadFault::unreadable : ReadFault::none;
}

namespace {

bool read_opened(File file, std::string& bytes, std::uint64_t max_bytes, ReadFault* fault) {
  if (!file) return false;
  ReadFault found = read_all(file.get(), bytes, max_bytes);
  if (fault) *fault = found;
  return found == ReadFault::none;
}

}  // namespace

bool read_binary_file(const std::string& path, std::string& bytes, std::uint64_t max_bytes,
                      ReadFault* fault) {
  return read_opened(open_regular_file(path, fault), bytes, max_bytes, fault);
}

bool read_binary_file_inside(const std::string& folder, const std::string& name, std::string& bytes,
                             std::uint64_t max_bytes, ReadFault* fault) {
  return read_opened(open_regular_file_inside(folder, name, fault), bytes, max_bytes, fault);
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
