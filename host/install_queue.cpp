// Wildcard matching in the work folder and copying into the output folder.
#include "host/install_queue.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/work_paths.h"
#include "platform/files.h"

namespace host {
namespace {

bool has_wildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

std::string last_part(const std::string& path) {
  std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string folder_part(const std::string& path) {
  std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// The copy lands whole or not at all: a full disk leaves no truncated file in
// the queue and the file it would replace as it was; a symbolic link at `to` is
// replaced, not followed.
bool copy_into_queue(const std::string& from, const std::string& name,
                     const std::string& output_folder, InstallResult& result) {
  std::string to = output_folder + "/" + name;
  std::string bytes, error;
  if (!platform::read_binary_file(from, bytes)) {
    result.message = "cannot read " + from;
    return false;
  }
  if (!platform::replace_file(to, bytes, &error)) {
    result.message = "cannot copy " + from + " to " + to + ": " + error;
    return false;
  }
  result.installed.push_back(to);
  return true;
}

}  // namespace

std::string queued_name_for_source(const std::string& source) {
  std::string address = source.substr(0, source.find_first_of("?#"));
  std::string name = last_part(address);
  if (name.empty() || name == "." || name == "..") return {};
  return safe_file_name(name, "");
}

InstallResult install_files(const std::string& work_folder, const std::string& path,
                            const std::string& output_folder,
                            const std::map<std::string, std::string>& queued_names) {
  InstallResult result;
  std::string problem;
  std::string pattern = last_part(path);
  if (!has_wildcard(pattern)) {
    std::optional<std::string> file = path_inside(work_folder, path, false, problem);
    if (!file) {
      result.message = "refused INSTALL path: " + problem;
      return result;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(*file, error)) {
      result.message = "no file \"" + path + "\" to install";
      return result;
    }
    auto queued = queued_names.find(path);
    std::string name = queued != queued_names.end() ? queued->second : pattern;
    result.ok = copy_into_queue(*file, name, output_folder, result);
    return result;
  }
  std::string folder_text = folder_part(path);
  std::optional<std::string> folder = folder_text.empty()
                                          ? std::optional<std::string>(work_folder)
                                          : path_inside(work_folder, folder_text, false, problem);
  if (!folder || pattern == "." || pattern == "..") {
    result.message = "refused INSTALL path: " + (folder ? "a bad wildcard" : problem);
    return result;
  }
  std::vector<std::string> matches;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(*folder, error)) {
    std::string name = item.path().filename().string();
    std::error_code type_error;
    if (item.is_regular_file(type_error) && !item.is_symlink(type_error) &&
        fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
      matches.push_back(name);
  }
  std::sort(matches.begin(), matches.end());
  for (const std::string& name : matches)
    if (!copy_into_queue(*folder + "/" + name, name, output_folder, result)) return result;
  if (matches.empty()) result.message = "no file matches \"" + path + "\"";
  result.ok = true;
  return result;
}

}  // namespace host
