// The software catalogue plug-in and its description.
#include "plugins/catalogclip/runs.h"

#include "plugins/catalogclip/catalog_page.h"
#include "plugins/catalogclip/texts.h"
#include "plugins/catalogclip/work_files.h"
#include "plugins/common/homepage_clipper.h"

namespace catalogclip {
namespace {

// The values are matched to the fields by position. The first four are all plain C strings, so a
// swapped pair would not stand out as a type error.
plugin::HomepageClipper clipper() {
  return {page_address, catalog_page_file, document_file, database_base_name, clip_catalog_page};
}

}  // namespace

plugin::PluginDescription description() { return plugin::homepage_plugin(texts, clipper()); }

}  // namespace catalogclip
