// The fixed texts of the software catalogue plug-in.
#include "plugins/catalogclip/texts.h"

#include "plugins/common/kit_texts.h"

namespace catalogclip {
namespace {

// Shared by the about text and the banner, so a change here shows in both.
constexpr const char* title_line = "PalmGear Homepage Clipper Module";

constexpr const char* description =
    "This module formats Software news and\n"
    "information from the PalmGear web site,\n"
    "converting it into a doc file for viewing\n"
    "on the Palm.\n";

}  // namespace

// The std::string at the front is needed: the literal and catalog_host are both C strings, which +
// cannot join.
std::string menu_name() { return std::string("PalmGear (") + catalog_host + ")"; }

std::string about_text() {
  return plugin::site_about_text(title_line, "Version 2.12.00, May 16, 2006", description);
}

std::string banner_text() { return plugin::site_banner_text(title_line, description); }

// The numbers {0, 0, 1} stand beside the three captions in order, so only the title box has a 1.
// The radio choices follow the output format numbers, markup 0 and generic doc 1, which
// makedoc_request and the page tables rely on; keep that order.
plugin::Form settings_form() {
  return {std::string("PalmGear Homepage (") + catalog_host + ")",
          {
              plugin::plugin_update_control("catalogclip", "Update PalmGear Plug-in"),
              plugin::checkbox_control(
                  {0, 0, 1},
                  {plugin::add_date_caption, plugin::add_time_caption, "Include Title in Page"},
                  "Options"),
              plugin::radio_control(0, {plugin::doc_markup_choice, plugin::generic_doc_choice},
                                    "Output Format"),
          }};
}

}  // namespace catalogclip
