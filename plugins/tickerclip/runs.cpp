// The -s and -r0 runs of the stock quotes plug-in and its description.
#include "plugins/tickerclip/runs.h"

#include "plugins/common/database_name.h"
#include "plugins/tickerclip/folio_script.h"
#include "plugins/tickerclip/quotes_page.h"
#include "plugins/tickerclip/quotes_request.h"
#include "plugins/tickerclip/settings.h"
#include "plugins/tickerclip/texts.h"
#include "plugins/tickerclip/work_files.h"

namespace tickerclip {

void start_task(const protocol::Workspace& workspace, const plugin::Console&) {
  TickerSettings settings = read_settings(workspace);
  workspace.write_status(quotes_request(settings.ticker_symbols));
}

void build_quotes(const protocol::Workspace& workspace, const plugin::Console&) {
  TickerSettings settings = read_settings(workspace);
  clip_quotes_page(workspace, settings.output_format);
  std::string name =
      plugin::database_name(settings.database_name, settings.add_date, settings.add_time);
  if (settings.output_format == plugin::folio_format) {
    // The build line goes out even when the conversion finds no text to convert.
    write_folio_script(workspace.path(folio_text_file), workspace.path(builder_input_file));
    workspace.write_status(plugin::makefolio_request(builder_input_file, name));
  } else {
    workspace.write_status(
        plugin::makedoc_request(builder_input_file, name, settings.output_format));
  }
}

plugin::PluginDescription description() {
  return {
      banner_text(), menu_name(),  about_text(), settings_form(), plugin::page_fetch_error,
      start_task,    build_quotes, nullptr,
  };
}

}  // namespace tickerclip
