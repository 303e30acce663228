// The feed clipper's texts and form template, as data.
#include "plugins/feedclip/texts.h"

#include "plugins/common/kit_texts.h"

namespace feedclip {

// Holds the fixed texts and builds the form the user fills in. The form's labels and captions are
// the constants read_settings searches by, so wording changed there reaches both sides. Each call
// makes a new Form, which a caller may alter freely.
const char* const banner =
    "News Feed Clipper Module\n"
    "Feed clipper of the Quorvane desktop kit\n"
    "\n"
    "This module gathers the newest items of news\n"
    "feeds (RSS and Atom) into one doc file for\n"
    "viewing on the Palm.\n";

const char* const menu_name = "* News Feed Clipper";

const char* const about_text =
    "News Feed Clipper Module\n"
    "Version 1.0.0\n"
    "Feed clipper of the Quorvane desktop kit\n"
    "\n"
    "This module gathers the newest items of news\n"
    "feeds (RSS and Atom), with their full articles\n"
    "if wished, into one doc file for viewing on\n"
    "the Palm.\n";

protocol::Form feedclip_form() {
  using namespace plugin;
  using namespace protocol;
  Form form;
  form.title = "[ Unnamed News Feed Task ]";
  // The starting values repeat the defaults in Settings ("News", 20, boxes 0, 1, 1); change both
  // together, or an untouched form and a missing params.in give different results.
  form.controls = {
      plugin_update_control("feedclip", "Update Feed Clipper Plug-in"),
      text_area_control(300, 50, 10000, {}, feeds_label),
      text_control(200, 32, "News", database_name_label),
      number_control(70, 4, "20", items_per_feed_label),
      checkbox_control({0, 1, 1},
                       {plugin::add_date_caption, full_articles_caption, new_items_only_caption},
                       options_label),
      radio_control(0, {plugin::doc_markup_choice, plugin::generic_doc_choice},
                    output_format_label),
  };
  return form;
}

}  // namespace feedclip
