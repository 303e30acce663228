// What the CSV plug-in tells the host about itself: banner, menu name, about text, form.
#pragma once
#include <string>

#include "protocol/form.h"

namespace tableclip {

// Form labels and first choices, by which the params reader also finds the values.
inline constexpr const char* location_label = "CSV File Location (or URL)";
inline constexpr const char* column_width_label = "Maximum Column Width";

std::string banner();
std::string menu_name();
std::string about_text();
protocol::Form form();

inline constexpr const char* error_line = "ERROR: Could not fetch requested file";

}  // namespace tableclip
