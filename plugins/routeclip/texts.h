// The fixed texts of the driving directions plug-in: host names, menu name, about text,
// banner, settings form, and the service's notice written after the directions.
#pragma once
#include <string>

#include "protocol/form.h"

namespace routeclip {

// The directions service the pages are fetched from.
inline constexpr const char* directions_host = "directions.example.net";

// "Driving Directions (directions.example.net)": menu name, and first line of the about
// text and form.
std::string menu_name();
std::string about_text();
std::string banner_text();
plugin::Form settings_form();

// The service's usage disclaimer (one paragraph, no line end) and copyright line.
std::string disclaimer_text();
std::string copyright_line();

}  // namespace routeclip
