// Path building within the 260-character limit.
#include "conduit/syncreg/library_path.h"

namespace syncreg {

bool build_path(std::string_view directory, std::string_view file_name, std::string& path) {
  if (directory.size() + 1 + file_name.size() > max_path_length) return false;
  path.assign(directory);
  path += '/';
  path += file_name;
  return true;
}

}  // namespace syncreg
