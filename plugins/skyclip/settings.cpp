// Reading the local weather settings from params.in, and the database name.
#include "plugins/skyclip/settings.h"

#include "plugins/common/database_name.h"
#include "plugins/common/params_reader.h"

namespace skyclip {

WeatherSettings read_settings(const plugin::Workspace& workspace) {
  WeatherSettings settings;
  plugin::ParamsReader reader;
  reader.text("5-Digit Zip Code", &settings.zip_code)
      .checkbox_by_caption("Add Date to Name", {&settings.add_date, &settings.add_time})
      .choice("Pelagra", &settings.output_format);
  reader.read(workspace);
  if (settings.output_format != plugin::doc_markup_format &&
      settings.output_format != plugin::generic_doc_format)
    settings.output_format = plugin::doc_markup_format;
  return settings;
}

std::string weather_database_name(const WeatherSettings& settings) {
  return plugin::database_name("Weather for " + settings.zip_code, settings.add_date,
                               settings.add_time);
}

}  // namespace skyclip
