// The fixed texts of the stock quotes plug-in.
#include "plugins/tickerclip/texts.h"

#include "plugins/common/kit_texts.h"

namespace tickerclip {
namespace {

// Description lines shared by banner and about text up to their last two lines.
std::string description_start() {
  // Stops in mid-sentence after "into a", so a caller must append the rest.
  return std::string("This module formats stock quotes from\n") + quotes_host +
         ", converting them into a\n";
}

}  // namespace

// The host comes from the constant that the fetch address also uses, so the name shown and the
// server asked stay the same.
std::string menu_name() { return std::string("Yahoo Stocks (") + quotes_host + ")"; }

std::string about_text() {
  return plugin::site_about_text(
      menu_name(), "Version 2.12.01 July 18, 2006",
      description_start() + "doc file or Skerrit folio for viewing on \n" + "the Palm.\n");
}

// The ending differs from the about text's in its line break: here "on" starts the last line.
std::string banner_text() {
  return plugin::site_banner_text(
      menu_name(),
      description_start() + "doc file or Skerrit folio for viewing \n" + "on the Palm.\n");
}

// read_settings takes the radio index as the output format, so the order of the three captions
// must follow the format numbers. It also finds the date and time boxes by the date caption alone,
// so the time box must stay right after it.
protocol::Form settings_form() {
  return {menu_name(),
          {
              plugin::plugin_update_control("tickerclip", "Update Finance Plug-in"),
              protocol::text_control(500, 100, "", symbols_label),
              protocol::text_control(200, 30, "Stock Quotes", plugin::palm_file_name_label),
              protocol::checkbox_control(
                  {0, 0}, {plugin::add_date_caption, plugin::add_time_caption}, "Options"),
              protocol::radio_control(
                  0, {plugin::doc_markup_choice, plugin::generic_doc_choice, "Skerrit Folio"},
                  "Output Format"),
          }};
}

}  // namespace tickerclip
