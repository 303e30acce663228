// The installer's settings as the user's form gives them in params.in.
#pragma once
#include <string>

namespace fetchinst {

struct Settings {
  std::string source;           // "URL/Path to prc, pdb, or Zip"
  std::string file_in_archive;  // "File to get in Zip (blank for all)"; empty = all
};

// Reads the settings found in the params.in at `path`; the rest keep their defaults (the
// form's default source, no file in the archive).
Settings read_settings(const std::string& path);

}  // namespace fetchinst
