// The page clipper's texts and form template, as data.
#include "plugins/pagegrab/texts.h"

#include "plugins/common/kit_texts.h"

namespace pagegrab {

// Holds the clipper's fixed texts and builds its form template. pagegrab_form fills the controls
// in one list, taking the marker labels, first choices and format captions from shared constants.
// read_settings searches params.in for the same constants, so a label changed at its definition
// changes on both sides, while one typed in here by hand would no longer be found.
const char* const banner =
    "Zoridezav Ivud Ozivedi Module\n"
    "Page clipper of the Quorvane desktop kit\n"
    "\n"
    "This module formats a specified web page or\n"
    "section of a web page, converting it into a doc\n"
    "file for viewing on the Palm.\n";

const char* const menu_name = "* Zoridezav Ivud Ozivedi";

const char* const about_text =
    "Zoridezav Ivud Ozivedi Module\n"
    "Version 2.12.00 May 16, 2006\n"
    "Page clipper of the Quorvane desktop kit\n"
    "\n"
    "This module formats a specified web page or\n"
    "section of a web page or text file, converting\n"
    "it into a doc file for viewing on the Palm.\n";

// The position ties a caption to its box, so this order must match the default flags in
// pagegrab_form and the pointer list in read_settings. The size is fixed at 13: a missing entry
// would be a null pointer, from which pagegrab_form could not build a string.
const char* const option_captions[13] = {
    "Include links from text", "Include links from images",   "Skip off-domain links",
    "Skip non-html links",     "Clip text from linked pages", "Make first page links-only",
    plugin::add_date_caption,  plugin::add_time_caption,      "Include URL in Page",
    "Include Title in Page",   "Include start tag",           "Include end tag",
    "Convert from HTML",
};

protocol::Form pagegrab_form() {
  using namespace plugin;
  protocol::Form form;
  form.title = "[ Unnamed Clipping Task ]";
  // The flags of the option boxes repeat the defaults of Options, so an untouched form and a
  // missing params file give the same options. The database name does not: the form offers
  // "Clipped Document", the built-in default is "Clipped Page".
  form.controls = {
      protocol::update_control("pagegrab.exe",
                               "http://www.quorvane.example/download/plugins/pagegrab.zip",
                               "Update PageGrab Plug-in"),
      protocol::text_control(200, 32, "Clipped Document", database_name_label),
      protocol::text_area_control(300, 50, 10000,
                                  {"http://[ insert URLs or file paths here on separate lines ]"},
                                  "Download URLs or Paths"),
      protocol::dropdown_control(
          0, {start_occurrence_first_choice, "Second", "Third", "Fourth", "Fifth"},
          "Clip each page from the..."),
      protocol::text_control(250, 32, "", start_marker_label),
      protocol::dropdown_control(
          0,
          {end_occurrence_first_choice, "Second Next", "Third Next", "Fourth Next", "Fifth Next"},
          "   until the..."),
      protocol::text_control(250, 32, "", end_marker_label),
      protocol::checkbox_control(
          {0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1},
          std::vector<std::string>(std::begin(option_captions), std::end(option_captions)),
          "Options"),
      protocol::radio_control(0, {plugin::doc_markup_choice, plugin::generic_doc_choice},
                              "Output Format"),
  };
  return form;
}

}  // namespace pagegrab
