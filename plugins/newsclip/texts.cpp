// The fixed texts of the maker news plug-in.
#include "plugins/newsclip/texts.h"

#include "plugins/common/kit_texts.h"

namespace newsclip {
namespace {

// Shared by the about text and the banner, so both show the same title.
constexpr const char* title_line = "Quorvane Homepage Clipper Module";

// Adjacent literals join into one string, so each line needs its own \n to stay separate.
constexpr const char* description =
    "This module formats Product news and\n"
    "information from the Quorvane web site,\n"
    "converting it into a doc file for viewing\n"
    "on the Palm.\n";

}  // namespace

// Starting from a std::string makes each + a string concatenation; two plain literals could not be
// added.
std::string menu_name() { return std::string("Quorvane (") + maker_host + ")"; }

std::string about_text() {
  return plugin::site_about_text(title_line, "Version 2.12.00 May 16, 2006", description);
}

std::string banner_text() { return plugin::site_banner_text(title_line, description); }

// Positions carry meaning here: 0, 0, 1 pair with the date, time and title captions, so only the
// title box starts checked. The radio index chosen becomes output_format, so the order of the
// choices must match the format numbers.
plugin::Form settings_form() {
  return {std::string("Quorvane Homepage (") + maker_host + ")",
          {
              plugin::plugin_update_control("newsclip", "Update Quorvane Plug-in"),
              plugin::checkbox_control(
                  {0, 0, 1},
                  {plugin::add_date_caption, plugin::add_time_caption, "Include Title in Page"},
                  "Options"),
              plugin::radio_control(0, {plugin::doc_markup_choice, plugin::generic_doc_choice},
                                    "Output Format"),
          }};
}

}  // namespace newsclip
