// The -s and -r0 runs of the local weather plug-in and its description.
#include "plugins/skyclip/runs.h"

#include "plugins/common/database_name.h"
#include "plugins/skyclip/settings.h"
#include "plugins/skyclip/texts.h"
#include "plugins/skyclip/weather_page.h"
#include "plugins/skyclip/weather_request.h"
#include "plugins/skyclip/work_files.h"

namespace skyclip {

void start_task(const protocol::Workspace& workspace, const plugin::Console&) {
  workspace.write_status(weather_request(read_settings(workspace).zip_code));
}

void build_weather(const protocol::Workspace& workspace, const plugin::Console&) {
  WeatherSettings settings = read_settings(workspace);
  // The build line goes out even when the text file cannot be written.
  clip_weather_page(workspace, settings.output_format);
  workspace.write_status(plugin::makedoc_request(
      builder_input_file, weather_database_name(settings), settings.output_format));
}

plugin::PluginDescription description() {
  return {
      banner_text(), menu_name(),   about_text(), settings_form(), plugin::page_fetch_error,
      start_task,    build_weather, nullptr,
  };
}

}  // namespace skyclip
