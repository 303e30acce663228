// File rename, delete and existence, and whole-file binary reads and writes.
#pragma once
#include <string>
#include <string_view>

namespace platform {

bool file_exists(const std::string& path);
// Renames `from` to `to`; like the original platform call, fails when `to` exists.
bool rename_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);

bool read_binary_file(const std::string& path, std::string& bytes);
bool write_binary_file(const std::string& path, std::string_view bytes);

}  // namespace platform
