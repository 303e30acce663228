// File rename, delete and existence, whole-file binary reads and writes, and
// the all-or-nothing replacement of a file.
#pragma once
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

bool file_exists(const std::string& path);
// Renames `from` to `to`; like the original platform call, fails when `to` exists.
bool rename_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);

bool read_binary_file(const std::string& path, std::string& bytes);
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
