// The page clipper's texts and runs, wired into the plug-in frame.
#include "plugins/pagegrab/runs.h"

#include "plugins/pagegrab/first_pass.h"
#include "plugins/pagegrab/first_script.h"
#include "plugins/pagegrab/second_pass.h"
#include "plugins/pagegrab/texts.h"

namespace pagegrab {

plugin::PluginDescription description() {
  plugin::PluginDescription plugin;
  plugin.banner = banner;
  plugin.menu_name = menu_name;
  plugin.about = about_text;
  plugin.form = pagegrab_form();
  plugin.error_line = plugin::page_fetch_error;
  plugin.start = run_start;
  plugin.first_return = run_first_return;
  plugin.second_return = run_second_return;
  return plugin;
}

}  // namespace pagegrab
