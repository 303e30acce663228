// File rename, delete and existence, whole-file binary reads and writes, and
// the all-or-nothing replacement of a file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/textfile.h"

namespace platform {

bool file_exists(const std::string& path);
// Renames `from` to `to`; like the original platform call, fails when `to` exists.
bool rename_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);

// What reads refuse. The kit reads only regular files of disk file systems: a FIFO or a
// device would block the reader or never end, and the files of /proc and /sys (the
// environment, memory maps, kernel settings) are no one's documents.
enum class ReadFault { none, missing, not_regular, too_large, outside_folder, unreadable };
// "no such file", "not a regular file", "larger than the limit of N bytes", ...
std::string read_fault_text(ReadFault fault, std::uint64_t max_bytes = 0);

// Reads are capped so that a huge or endless file cannot fill the memory.
inline constexpr std::uint64_t default_read_limit = 256ull << 20;

// Opens `path` for reading if it is a regular file of a disk file system; opening never
// waits on a FIFO or device. Null (with `fault` set, when given) otherwise.
File open_regular_file(const std::string& path, ReadFault* fault = nullptr);
// The same for `name` inside `folder`, where a user or a page may have planted links:
// neither ".." nor a symbolic link may lead out of `folder` (links inside it are followed).
File open_regular_file_inside(const std::string& folder, const std::string& name,
                              ReadFault* fault = nullptr);
// Reads the rest of `file` into `bytes`; too_large once more than `max_bytes` came.
ReadFault read_all(std::FILE* file, std::string& bytes, std::uint64_t max_bytes);

// The whole of a regular file, at most `max_bytes` of it (more is a failure).
bool read_binary_file(const std::string& path, std::string& bytes,
                      std::uint64_t max_bytes = default_read_limit, ReadFault* fault = nullptr);
bool read_binary_file_inside(const std::string& folder, const std::string& name, std::string& bytes,
                             std::uint64_t max_bytes = default_read_limit,
                             ReadFault* fault = nullptr);
bool write_binary_file(const std::string& path, std::string_view bytes);

// Puts `bytes` at `path` all at once: they are written to a nameless (or, where
// the file system cannot do that, a uniquely named hidden) file in the same
// folder, flushed to the disk, and renamed over `path`. Until then an existing
// file at `path` keeps its bytes; a symbolic link there is replaced, never
// followed. On failure nothing is left behind and the message says why, as
// strerror does. A kill leaves no temporary file except in the instant between
// naming it and the rename.
Status replace_file(const std::string& path, std::string_view bytes);

// Whether replace_file could put a file at `path` as far as can be told
// beforehand: its folder exists and may be written to, and `path` is no folder.
// A builder asks before it reads its input, so a target it cannot create is
// reported first.
bool can_replace_file(const std::string& path);

}  // namespace platform
