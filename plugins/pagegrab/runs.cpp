// The page clipper's texts and runs, wired into the plug-in frame.
#include "plugins/pagegrab/runs.h"

#include "plugins/pagegrab/first_pass.h"
#include "plugins/pagegrab/first_script.h"
#include "plugins/pagegrab/texts.h"
#include "plugins/pagegrab/second_pass.h"

namespace pagegrab {

plugin::PluginDescription pagegrab_plugin(std::ostream& out, std::ostream& err) {
  plugin::PluginDescription plugin;
  plugin.banner = banner;
  plugin.menu_name = menu_name;
  plugin.about = about_text;
  plugin.form = pagegrab_form();
  plugin.error_line = plugin::page_fetch_error;
  plugin.start = [](const plugin::Workspace& workspace) { run_start(workspace); };
  plugin.first_return = [&err](const plugin::Workspace& workspace) {
    run_first_return(workspace, err);
  };
  plugin.second_return = [&out, &err](const plugin::Workspace& workspace) {
    run_second_return(workspace, out, err);
  };
  return plugin;
}

int run_pagegrab(const char* argument, std::ostream& out, std::ostream& err,
                 const plugin::Workspace& workspace) {
  return plugin::run_plugin(pagegrab_plugin(out, err), argument, out, workspace);
}

}  // namespace pagegrab
