// What the user chose in the local weather form, with the built-in defaults.
#pragma once
#include <string>

#include "plugins/common/output_format.h"
#include "protocol/exchange_files.h"

namespace skyclip {

struct WeatherSettings {
  std::string zip_code;  // as typed
  bool add_date = false;
  bool add_time = false;
  int output_format = plugin::doc_markup_format;
};

// Reads params.in of the workspace; values not found keep their defaults. A radio index
// that names neither format counts as the first format.
WeatherSettings read_settings(const protocol::Workspace& workspace);

// "Weather for <ZIP code>", with the date and time options and the cut to 31 characters.
std::string weather_database_name(const WeatherSettings& settings);

}  // namespace skyclip
