// Beside cliphost first (a build folder), then the installed plug-in folder.
#include "host/plugin_home.h"

#include <sys/stat.h>

#include "host/plugin_runner.h"

namespace host {

std::string default_plugin_folder(const std::string& program_folder) {
  PluginFolder beside{program_folder, false};
  if (!find_plugins(beside).empty()) return program_folder;
  std::string installed = program_folder + "/../" KIT_INSTALLED_PLUGIN_FOLDER;
  struct stat status;
  if (::stat(installed.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return installed;
  return program_folder;
}

}  // namespace host
