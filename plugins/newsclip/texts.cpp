// The fixed texts of the maker news plug-in.
#include "plugins/newsclip/texts.h"

namespace newsclip {
namespace {

// The line of our own choice under the version line of the about text and the title of
// the banner.
constexpr const char* kit_line = "Part of the Quorvane desktop kit";

constexpr const char* title_line = "Quorvane Homepage Clipper Module\n";

constexpr const char* description =
    "This module formats Product news and\n"
    "information from the Quorvane web site,\n"
    "converting it into a doc file for viewing\n"
    "on the Palm.\n";

}  // namespace

std::string menu_name() { return std::string("Quorvane (") + maker_host + ")"; }

std::string about_text() {
  return std::string(title_line) + "Version 2.12.00 May 16, 2006\n" + kit_line + "\n\n" +
         description;
}

std::string banner_text() { return std::string(title_line) + kit_line + "\n\n" + description; }

plugin::Form settings_form() {
  plugin::Form form;
  form.title = std::string("Quorvane Homepage (") + maker_host + ")";
  form.controls = {
      plugin::update_control("newsclip.exe",
                             std::string("http://") + maker_host + "/download/plugins/newsclip.zip",
                             "Update Quorvane Plug-in"),
      plugin::checkbox_control({0, 0, 1},
                               {"Add Date to Name", "Add Time to Name", "Include Title in Page"},
                               "Options"),
      plugin::radio_control(0, {"Pelagra", "Generic Doc"}, "Output Format"),
  };
  return form;
}

}  // namespace newsclip
