// The fixed texts of the local weather plug-in.
#include "plugins/skyclip/texts.h"

namespace skyclip {
namespace {

// The line of our own choice under the title of the banner and the about text.
constexpr const char* kit_line = "Part of the Quorvane desktop kit";

// The description that ends both the banner and the about text.
std::string description() {
  return std::string("This module formats local weather information\n") + "from " +
         weather_host + ", converting it into a doc\n" + "file for viewing on the Palm.\n";
}

}  // namespace

std::string menu_name() { return std::string("Local Weather (") + weather_host + ")"; }

std::string about_text() {
  return menu_name() + "\n" + "Version 2.12.02, September 11, 2006\n" + kit_line + "\n\n" +
         description();
}

std::string banner_text() { return menu_name() + "\n" + kit_line + "\n\n" + description(); }

plugin::Form settings_form() {
  plugin::Form form;
  form.title = menu_name();
  form.controls = {
      plugin::update_control("skyclip.exe",
                             std::string("http://") + maker_host + "/download/plugins/skyclip.zip",
                             "Update Weather Plug-in"),
      plugin::number_control(70, 5, "", "5-Digit Zip Code"),
      plugin::checkbox_control({0, 0}, {"Add Date to Name", "Add Time to Name"}, "Options"),
      plugin::radio_control(0, {"Pelagra", "Generic Doc"}, "Output Format"),
  };
  return form;
}

}  // namespace skyclip
