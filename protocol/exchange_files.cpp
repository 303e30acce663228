// Paths and writers for the exchange files of a plug-in run.
#include "protocol/exchange_files.h"

namespace plugin {

std::string Workspace::path(std::string_view name) const {
  if (directory.empty()) return std::string(name);
  std::string joined = directory;
  if (joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

bool Workspace::write(std::string_view name, std::string_view text) const {
  return write_text_file(path(name), text);
}

bool Workspace::append(std::string_view name, std::string_view text) const {
  return append_text_file(path(name), text);
}

}  // namespace plugin
