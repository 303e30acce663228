// Paths that a command script names, kept inside the task's work folder, and the file
// name a database gets in the output folder.
#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace host {

// A path relative to `work_folder` from a script line. Both "/" and "\" separate parts
// (plug-ins write "ziptmp\*.pdb"). Refused, with the reason: an empty path, an absolute
// path ("/x", "\x", "C:x"), an empty part, a "." or ".." part, and a NUL byte. With
// `single_name` (result file names) any separator is refused too.
platform::Result<std::string> path_inside(const std::string& work_folder, std::string_view path,
                                          bool single_name);

// The file name a database name gets in the output folder: letters, digits, "-", "_" and
// "." are kept, every other byte becomes "_", a leading "." becomes "_" (no hidden files,
// no ".."), an empty name becomes "database"; then `extension` (".pdb") is added.
std::string safe_file_name(std::string_view database_name, std::string_view extension);

// `folder` made absolute, so later changes of the current directory do not move it.
std::string absolute_folder(const std::string& folder);

// Creates `folder` with its parents; false with "<program>: cannot make the folder ..." on `err`.
bool make_folder(const std::string& folder, std::string_view program, std::ostream& err);

// A new folder under the system's temporary folder, named `prefix` and six random
// characters, removed with everything in it afterwards. Absolute even when TMPDIR is
// relative, since the builders run inside it. Its path is empty if it could not be made.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace host
