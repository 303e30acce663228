// Reading the local weather settings from params.in, and the database name.
#include "plugins/skyclip/settings.h"

#include "plugins/common/database_name.h"
#include "plugins/common/kit_texts.h"
#include "plugins/common/params_reader.h"
#include "plugins/skyclip/texts.h"

namespace skyclip {

// Turns the weather form's answers into settings and names the database after them. Targets are
// registered on the reader first and filled by its single read call. The ZIP code is kept
// unchecked here, since weather_request does the checking.
WeatherSettings read_settings(const protocol::Workspace& workspace) {
  WeatherSettings settings;
  plugin::ParamsReader reader;
  // One caption finds the whole checkbox group; the flags follow the form's order, date before
  // time.
  reader.text(zip_code_label, &settings.zip_code)
      .checkbox_by_caption(plugin::add_date_caption, {&settings.add_date, &settings.add_time})
      .choice(plugin::doc_markup_choice, &settings.output_format);
  reader.read(workspace);
  if (settings.output_format != plugin::doc_markup_format &&
      settings.output_format != plugin::generic_doc_format)
    settings.output_format = plugin::doc_markup_format;
  return settings;
}

std::string weather_database_name(const WeatherSettings& settings) {
  // A code of 10001 gives "Weather for 10001" before the options are applied.
  return plugin::database_name("Weather for " + settings.zip_code, settings.add_date,
                               settings.add_time);
}

}  // namespace skyclip
