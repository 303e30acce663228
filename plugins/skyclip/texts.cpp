// The fixed texts of the local weather plug-in.
#include "plugins/skyclip/texts.h"

#include "plugins/common/kit_texts.h"

namespace skyclip {
namespace {

// The description that ends both the banner and the about text.
std::string description() {
  // Ends with a line feed and is shared by the about text and the banner, so an edit here changes
  // both.
  return std::string("This module formats local weather information\n") + "from " + weather_host +
         ", converting it into a doc\n" + "file for viewing on the Palm.\n";
}

}  // namespace

// Heads the about text, the banner and the form, and takes the host from the constant
// weather_request also uses.
std::string menu_name() { return std::string("Local Weather (") + weather_host + ")"; }

std::string about_text() {
  return plugin::site_about_text(menu_name(), "Version 2.12.02, September 11, 2006", description());
}

std::string banner_text() { return plugin::site_banner_text(menu_name(), description()); }

protocol::Form settings_form() {
  // read_settings finds the checkbox group by add_date_caption and the radio group by
  // doc_markup_choice, so each has to stay first in its list. Swapping the two checkbox captions
  // would also swap the flags they set.
  return {menu_name(),
          {
              plugin::plugin_update_control("skyclip", "Update Weather Plug-in"),
              protocol::number_control(70, 5, "", zip_code_label),
              protocol::checkbox_control(
                  {0, 0}, {plugin::add_date_caption, plugin::add_time_caption}, "Options"),
              protocol::radio_control(0, {plugin::doc_markup_choice, plugin::generic_doc_choice},
                                      "Output Format"),
          }};
}

}  // namespace skyclip
