// Building the installer's command script.
#include "plugins/fetchinst/install_script.h"

namespace fetchinst {
namespace {

constexpr std::string_view archive_ending = ".zip";

char lower_ascii(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                              : character;
}

}  // namespace

bool is_archive(std::string_view source) {
  if (source.size() <= archive_ending.size()) return false;
  std::string_view ending = source.substr(source.size() - archive_ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (lower_ascii(ending[i]) != archive_ending[i]) return false;
  return true;
}

// The archive folder's prefix keeps the host command's own separator, "ziptmp\"; the
// file name follows exactly as the user typed it (subfolders and wildcards included).
std::string script_after_source(std::string_view source, std::string_view file_in_archive) {
  std::string script = "\" downin.tmp\nMESSAGE Processing File...\n";
  if (!is_archive(source)) return script + "INSTALL downin.tmp\nDONE\n";
  script += "UNZIP downin.tmp\nINSTALL ziptmp\\";
  if (!file_in_archive.empty()) return script + std::string(file_in_archive) + "\nDONE\n";
  return script + "*.pdb\nINSTALL ziptmp\\*.prc\nDONE\n";
}

}  // namespace fetchinst
