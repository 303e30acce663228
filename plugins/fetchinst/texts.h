// What the installer plug-in tells the host about itself: banner, menu name, about text,
// form.
#pragma once
#include <string>

#include "protocol/form.h"

namespace fetchinst {

// Form labels and first choices, by which the params reader also finds the values.
inline constexpr const char* source_label = "URL/Path to prc, pdb, or Zip";
inline constexpr const char* file_in_archive_label = "File to get in Zip (blank for all)";

std::string banner();
std::string menu_name();
std::string about_text();
protocol::Form form();

inline constexpr const char* error_line = "ERROR: Could not fetch requested file";
// The form's default source, the host application's manual; also the built-in default.
inline constexpr const char* default_source =
    "http://www.quorvane.example/download/docs/hostdoc.zip";

}  // namespace fetchinst
