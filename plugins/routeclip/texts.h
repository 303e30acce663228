// The fixed texts of the driving directions plug-in: host names, menu name, about text,
// banner, settings form, and the service's notice written after the directions.
#pragma once
#include <string>

#include "protocol/form.h"

namespace routeclip {

// Form labels and first choices, by which the params reader also finds the values.
inline constexpr const char* start_address_label = "Start Address";
inline constexpr const char* start_city_label = "Start City";
inline constexpr const char* start_state_label = "Start State";
inline constexpr const char* start_zip_label = "Start Zip";
inline constexpr const char* end_address_label = "End Address";
inline constexpr const char* end_city_label = "End City";
inline constexpr const char* end_state_label = "End State";
inline constexpr const char* end_zip_label = "End Zip";

// The directions service the pages are fetched from.
inline constexpr const char* directions_host = "directions.example.net";

// "Driving Directions (directions.example.net)": menu name, and first line of the about
// text and form.
std::string menu_name();
std::string about_text();
std::string banner_text();
protocol::Form settings_form();

// The service's usage disclaimer (one paragraph, no line end) and copyright line.
std::string disclaimer_text();
std::string copyright_line();

}  // namespace routeclip
