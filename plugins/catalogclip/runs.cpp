// The software catalogue plug-in and its description.
#include "plugins/catalogclip/runs.h"

#include "plugins/catalogclip/catalog_page.h"
#include "plugins/catalogclip/texts.h"
#include "plugins/catalogclip/work_files.h"
#include "plugins/common/homepage_clipper.h"

namespace catalogclip {
namespace {

plugin::HomepageClipper clipper() {
  return {page_address, catalog_page_file, document_file, database_base_name,
          clip_catalog_page};
}

}  // namespace

plugin::PluginDescription catalogclip_plugin(std::ostream& err) {
  return plugin::homepage_plugin({banner_text(), menu_name(), about_text(), settings_form()},
                                 clipper(), err);
}

int run_catalogclip(const char* argument, std::ostream& out, std::ostream& err,
                    const plugin::Workspace& workspace) {
  return plugin::run_plugin(catalogclip_plugin(err), argument, out, workspace);
}

}  // namespace catalogclip
