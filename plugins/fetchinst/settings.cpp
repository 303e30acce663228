// Reading the installer's settings from params.in.
#include "plugins/fetchinst/settings.h"

#include "plugins/common/params_reader.h"
#include "plugins/fetchinst/texts.h"

namespace fetchinst {

// Reads the installer's two values by their form labels, over defaults set beforehand, so a label
// not found leaves its default standing.
Settings read_settings(const std::string& path) {
  Settings settings{default_source, ""};
  plugin::ParamsReader()
      .text(source_label, &settings.source)
      .text(file_in_archive_label, &settings.file_in_archive)
      .read(path);
  return settings;
}

}  // namespace fetchinst
