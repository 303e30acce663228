// The installer plug-in's -s run and its description for the mode-switch frame.
#include "plugins/fetchinst/runs.h"

#include "plugins/fetchinst/install_script.h"
#include "plugins/fetchinst/settings.h"
#include "plugins/fetchinst/texts.h"

namespace fetchinst {

void write_install_script(const protocol::Workspace& workspace, const plugin::Console&) {
  Settings settings = read_settings(workspace.params_path());
  workspace.write_status(install_script(settings.source, settings.file_in_archive));
}

plugin::PluginDescription description() {
  return {banner(), menu_name(), about_text(), form(), error_line, write_install_script};
}

}  // namespace fetchinst
