// The fixed texts of the driving directions plug-in.
#include "plugins/routeclip/texts.h"

#include "plugins/common/kit_texts.h"

namespace routeclip {

// Supplies the wording the plug-in shows and the notices for the finished doc, built anew on each
// call from constants and with no state kept. The menu name heads the about text, the banner and
// the form, so a change here reaches all three. The host name comes from the same constant that
// directions_request uses for its address.
std::string menu_name() { return std::string("Driving Directions (") + directions_host + ")"; }

std::string about_text() {
  return plugin::site_about_text(menu_name(), "Version 2.12.00, May 16, 2006",
                                 std::string("This module formats driving directions from\n") +
                                     directions_host + ", converting them into a\n" +
                                     "doc file for viewing on the Palm.\n");
}

std::string banner_text() {
  // Says the same as the about text but breaks its lines elsewhere, so a change of wording has to
  // be made in both.
  return plugin::site_banner_text(
      menu_name(), std::string("This module formats driving directions\n") + "from " +
                       directions_host + ", into a doc file\n" +
                       "format for viewing on the Palm.\n");
}

protocol::Form settings_form() {
  // The labels double as the keys read_settings looks up, so both sides use the same constants.
  // "Driving Directions" repeats the default of RouteSettings::database_name, and the two should
  // stay equal. The radio group is found by its first choice, so doc_markup_choice has to stay in
  // front.
  return {menu_name(),
          {
              plugin::plugin_update_control("routeclip", "Update Directions Plug-in"),
              protocol::text_control(200, 30, "Driving Directions", plugin::palm_file_name_label),
              protocol::text_control(200, 50, "", start_address_label),
              protocol::text_control(150, 50, "", start_city_label),
              protocol::text_control(30, 4, "", start_state_label),
              protocol::text_control(60, 10, "", start_zip_label),
              protocol::text_control(200, 50, "", end_address_label),
              protocol::text_control(150, 50, "", end_city_label),
              protocol::text_control(30, 4, "", end_state_label),
              protocol::text_control(60, 10, "", end_zip_label),
              protocol::radio_control(0, {plugin::doc_markup_choice, plugin::generic_doc_choice},
                                      "Output Format"),
          }};
}

std::string disclaimer_text() {
  // Starting from a std::string makes each + join text; two plain literals cannot be added.
  return std::string("All directions are provided for informational purposes only. ") +
         directions_host +
         " makes no representation or warranty as to their content, road conditions, "
         "route usability or expeditiousness. You assume all risk of use. " +
         directions_host +
         " and its suppliers assume no responsibility for any loss or delay resulting "
         "from such use.";
}

std::string copyright_line() {
  return std::string("Copyright 2006 ") + directions_host + ". All rights reserved.";
}

}  // namespace routeclip
