// The -s and -r0 runs of the maker news plug-in and its description.
#include "plugins/newsclip/newsclip.h"

#include <string>

#include "plugins/common/database_name.h"
#include "plugins/newsclip/news_page.h"
#include "plugins/newsclip/settings.h"
#include "plugins/newsclip/texts.h"
#include "plugins/newsclip/work_files.h"

namespace newsclip {

// The page is fixed, so nothing of params.in is needed to ask for it.
void start_task(const plugin::Workspace& workspace) {
  // The address and file name share one line with a blank between them, and the file is the one
  // clip_news_page later opens, so both runs must use the same constant.
  workspace.write_status(std::string("HTTP ") + page_address + " " + news_page_file +
                         "\nMESSAGE Analyzing Page...\nRETURN\n");
}

// The order matters: clip_news_page closes quorout.tmp before it returns, so the text is flushed
// by the time the status file names it to the host. Its result is not consulted here.
void build_document(const plugin::Workspace& workspace, std::ostream& err) {
  NewsSettings settings = read_settings(workspace);
  clip_news_page(workspace, settings, err);
  std::string name =
      plugin::database_name(database_base_name, settings.add_date, settings.add_time);
  workspace.write_status(plugin::makedoc_request(document_file, name, settings.output_format));
}

plugin::PluginDescription newsclip_plugin(std::ostream& err) {
  plugin::PluginDescription plugin;
  plugin.banner = banner_text();
  plugin.menu_name = menu_name();
  plugin.about = about_text();
  plugin.form = settings_form();
  plugin.error_line = plugin::page_fetch_error;
  plugin.start = start_task;
  // The lambda holds a reference to the stream, not a copy, while the workspace arrives afresh
  // with each call.
  plugin.first_return = [&err](const plugin::Workspace& workspace) {
    build_document(workspace, err);
  };
  return plugin;
}

int run_newsclip(const char* argument, std::ostream& out, std::ostream& err,
                 const plugin::Workspace& workspace) {
  // The description is a temporary that lasts until run_plugin returns, so the captured stream
  // reference stays valid throughout.
  return plugin::run_plugin(newsclip_plugin(err), argument, out, workspace);
}

}  // namespace newsclip
