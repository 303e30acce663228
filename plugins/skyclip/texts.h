// The fixed texts of the local weather plug-in: host names, menu name, about text,
// banner and settings form.
#pragma once
#include <string>

#include "protocol/form.h"

namespace skyclip {

// Form labels and first choices, by which the params reader also finds the values.
inline constexpr const char* zip_code_label = "5-Digit Zip Code";

// The weather service the page is fetched from.
inline constexpr const char* weather_host = "weather.example.net";

// "Local Weather (weather.example.net)": menu name, and first line of the about text and
// form.
std::string menu_name();
std::string about_text();
std::string banner_text();
protocol::Form settings_form();

}  // namespace skyclip
