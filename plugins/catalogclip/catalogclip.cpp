// The -s and -r0 runs of the software catalogue plug-in and its description.
#include "plugins/catalogclip/catalogclip.h"

#include <string>

#include "plugins/catalogclip/catalog_page.h"
#include "plugins/catalogclip/settings.h"
#include "plugins/catalogclip/texts.h"
#include "plugins/catalogclip/work_files.h"
#include "plugins/common/database_name.h"

namespace catalogclip {

// The page is fixed, so nothing of params.in is needed to ask for it.
void start_task(const plugin::Workspace& workspace) {
  // The file name after the address is where the host is asked to put the page; clip_catalog_page
  // opens the same catalog_page_file, so both must keep using that one constant.
  workspace.write_status(std::string("HTTP ") + page_address + " " + catalog_page_file +
                         "\nMESSAGE Analyzing Page...\nRETURN\n");
}

// The document comes first and the request last: clip_catalog_page closes its output before it
// returns, so the build request names a file that is no longer being written.
void build_document(const plugin::Workspace& workspace, std::ostream& err) {
  CatalogSettings settings = read_settings(workspace);
  clip_catalog_page(workspace, settings, err);
  // With both options on, the 15 characters of the base name and a date such as " 12/20/26" make
  // 24, so the cut to 31 leaves only " 11:06:" of the time " 11:06:37 PM".
  std::string name =
      plugin::database_name(database_base_name, settings.add_date, settings.add_time);
  workspace.write_status(plugin::makedoc_request(document_file, name, settings.output_format));
}

plugin::PluginDescription catalogclip_plugin(std::ostream& err) {
  plugin::PluginDescription plugin;
  plugin.banner = banner_text();
  plugin.menu_name = menu_name();
  plugin.about = about_text();
  plugin.form = settings_form();
  plugin.error_line = plugin::page_fetch_error;
  plugin.start = start_task;
  // The handler is passed only the workspace, so it reaches the console through a captured
  // reference; `err` must outlive the description returned here.
  plugin.first_return = [&err](const plugin::Workspace& workspace) {
    build_document(workspace, err);
  };
  return plugin;
}

int run_catalogclip(const char* argument, std::ostream& out, std::ostream& err,
                    const plugin::Workspace& workspace) {
  return plugin::run_plugin(catalogclip_plugin(err), argument, out, workspace);
}

}  // namespace catalogclip
