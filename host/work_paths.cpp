// Keeping script paths inside the work folder, and safe output file names.
#include "host/work_paths.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/display_text.h"

namespace host {
namespace {

// Turns names from scripts and databases into file paths, and makes the folders files go into.
// path_inside() works on the text alone: it refuses bad beginnings, splits the rest at either
// separator and joins the parts to the work folder with "/". safe_file_name() refuses nothing and
// replaces bytes instead. A ScratchFolder owns its folder from construction to destruction.
bool is_separator(char character) { return character == '/' || character == '\\'; }

bool has_drive_prefix(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::vector<std::string_view> split_parts(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The loop runs one step past the end so that the last part is stored as well. "a//b" gives "a",
  // "" and "b", and "a/" gives "a" and "", which lets the caller see empty parts. The parts are
  // views into path and must not outlive it.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || is_separator(path[i])) {
      parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

platform::Result<std::string> path_inside(const std::string& work_folder, std::string_view path,
                                          bool single_name) {
  if (path.empty()) {
    return platform::Failure{"an empty file name"};
  }
  if (path.find('\0') != std::string_view::npos) {
    return platform::Failure{"a file name with a NUL byte"};
  }
  if (is_separator(path[0]) || has_drive_prefix(path)) {
    return platform::Failure{"the absolute path " + quoted(path) + " leaves the work folder"};
  }
  std::vector<std::string_view> parts = split_parts(path);
  if (single_name && parts.size() > 1) {
    return platform::Failure{"the file name " + quoted(path) +
                             " names a folder (only plain names are allowed)"};
  }
  std::string inside = work_folder;
  for (std::string_view part : parts) {
    // Parts are not resolved against each other, so "a/../b" is refused although it would end up
    // inside.
    if (part.empty() || part == "." || part == "..") {
      return platform::Failure{"the path " + quoted(path) +
                               " leaves the work folder or has an empty part"};
    }
    inside += '/';
    inside += part;
  }
  return inside;
}

std::string safe_file_name(std::string_view database_name, std::string_view extension) {
  std::string name;
  for (char character : database_name) {
    bool kept = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
                (character >= '0' && character <= '9') || character == '-' || character == '_' ||
                character == '.';
    name += kept ? character : '_';
  }
  if (name.empty()) name = "database";
  // This has to follow the line for empty names, since it needs a first character. ".." becomes
  // "_.".
  if (name[0] == '.') name[0] = '_';
  return name + std::string(extension);
}

std::string absolute_folder(const std::string& folder) {
  std::error_code error;
  return std::filesystem::absolute(folder, error).lexically_normal().string();
}

bool make_folder(const std::string& folder, std::string_view program, std::ostream& err) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The folder itself is tested, because create_directories() also returns false when the folder
  // was there before.
  if (std::filesystem::is_directory(folder, error)) return true;
  err << program << ": cannot make the folder " << folder << "\n";
  return false;
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::error_code error;
  std::filesystem::path temporary =
      std::filesystem::absolute(std::filesystem::temp_directory_path(error), error);
  std::string pattern = (temporary / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  // An empty path means nothing was made. The overload with an error code keeps a failed removal
  // from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

}  // namespace host
