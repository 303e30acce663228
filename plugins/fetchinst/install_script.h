// The installer's whole command script: fetch the source into downin.tmp, then install
// it, or unpack it and install from the archive folder.
#pragma once
#include <string>
#include <string_view>

namespace fetchinst {

// A source longer than 4 characters whose last four are ".zip" in any letter case.
bool is_archive(std::string_view source);

// The script: the fetch of `source` into downin.tmp and its message, then one of the three
// endings (single file; one named file from the archive; all ".pdb" then all ".prc" files
// from the archive).
std::string install_script(std::string_view source, std::string_view file_in_archive);

}  // namespace fetchinst
