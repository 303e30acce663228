// The maker news plug-in and its description.
#include "plugins/newsclip/runs.h"

#include "plugins/common/homepage_clipper.h"
#include "plugins/newsclip/news_page.h"
#include "plugins/newsclip/texts.h"
#include "plugins/newsclip/work_files.h"

namespace newsclip {
namespace {

plugin::HomepageClipper clipper() {
  return {page_address, news_page_file, document_file, database_base_name, clip_news_page};
}

}  // namespace

plugin::PluginDescription description() { return plugin::homepage_plugin(texts, clipper()); }

}  // namespace newsclip
