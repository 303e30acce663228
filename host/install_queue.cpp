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

// Copies work files into the output folder, either one named file or every match of a wildcard.
// install_files splits the path at its last separator, has the file or its folder checked by
// path_inside, and passes each file to copy_into_queue, which adds the written path to the shared
// Installed result. queued_name_for_source makes a name from a source's address or path by the
// same split.
bool has_wildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// Accepts both kinds of slash. A path ending in one gives an empty name, which
// queued_name_for_source refuses.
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
platform::Status copy_into_queue(const std::string& from, const std::string& name,
                                 const std::string& output_folder, Installed& installed) {
  std::string to = output_folder + "/" + name;
  std::string bytes;
  // The source is read completely before the target is touched, so an unreadable file changes
  // nothing in the output folder.
  if (!platform::read_binary_file(from, bytes)) return platform::Failure{"cannot read " + from};
  if (platform::Status replaced = platform::replace_file(to, bytes); !replaced)
    return platform::Failure{"cannot copy " + from + " to " + to + ": " + replaced.message()};
  installed.files.push_back(to);
  return {};
}

}  // namespace

std::string queued_name_for_source(const std::string& source) {
  // The query goes first because it may hold a slash: "dir/a.pdb?from=x/y" must give "a.pdb", not
  // "y".
  std::string address = source.substr(0, source.find_first_of("?#"));
  std::string name = last_part(address);
  if (name.empty() || name == "." || name == "..") return {};
  return safe_file_name(name, "");
}

platform::Result<Installed> install_files(const std::string& work_folder, const std::string& path,
                                          const std::string& output_folder,
                                          const std::map<std::string, std::string>& queued_names) {
  Installed installed;
  std::string pattern = last_part(path);
  if (!has_wildcard(pattern)) {
    platform::Result<std::string> file = path_inside(work_folder, path, false);
    if (!file) return platform::Failure{"refused INSTALL path: " + file.message()};
    std::error_code error;
    if (!std::filesystem::is_regular_file(*file, error))
      return platform::Failure{"no file \"" + path + "\" to install"};
    // Looked up by the path text as given, not the resolved path, so another spelling of the same
    // file keeps its own name.
    auto queued = queued_names.find(path);
    std::string name = queued != queued_names.end() ? queued->second : pattern;
    if (platform::Status copied = copy_into_queue(*file, name, output_folder, installed); !copied)
      return platform::Failure{copied.message()};
    return installed;
  }
  std::string folder_text = folder_part(path);
  platform::Result<std::string> folder = folder_text.empty()
                                             ? platform::Result<std::string>(work_folder)
                                             : path_inside(work_folder, folder_text, false);
  if (!folder || pattern == "." || pattern == "..")
    return platform::Failure{"refused INSTALL path: " +
                             (folder ? std::string("a bad wildcard") : folder.message())};
  // Names are collected first and copied afterwards, since a directory is read in no set order.
  std::vector<std::string> matches;
  std::error_code error;
  // With the error argument, a folder that cannot be opened gives an empty loop, and the result is
  // the note below instead of an exception.
  for (const auto& item : std::filesystem::directory_iterator(*folder, error)) {
    std::string name = item.path().filename().string();
    std::error_code type_error;
    // is_regular_file follows links, so a link to a regular file has to be excluded by its own
    // test.
    if (item.is_regular_file(type_error) && !item.is_symlink(type_error) &&
        fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
      matches.push_back(name);
  }
  // Sorts by byte value, so "B.pdb" comes before "a.pdb" although matching ignores case.
  std::sort(matches.begin(), matches.end());
  // Matches keep their own names; `queued_names` is not consulted. The first failed copy ends the
  // run, and files copied before it stay in the output folder.
  for (const std::string& name : matches)
    if (platform::Status copied =
            copy_into_queue(*folder + "/" + name, name, output_folder, installed);
        !copied)
      return platform::Failure{copied.message()};
  if (matches.empty()) installed.note = "no file matches \"" + path + "\"";
  return installed;
}

}  // namespace host
