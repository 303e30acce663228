// The -r0 and -r1 conversion of the directions page.
#include "plugins/routeclip/directions_page.h"

#include "plugins/common/scan_window.h"
#include "plugins/common/site_page_call.h"
#include "plugins/common/write_bytes.h"
#include "plugins/routeclip/address_encoding.h"
#include "plugins/routeclip/filter_settings.h"
#include "plugins/routeclip/texts.h"

namespace routeclip {

// Cuts the directions out of a fetched page and builds the title and notice that go around them.
// convert_directions moves to the end of the text, lets this table choose where the page is
// entered and which end marker applies, runs the HTML filter from there and adds the notice. The
// entries are pairs of start and end marker, so they must be added or removed two at a time,
// before the closing null.
const char* const start_table[] = {
    "<tbody>",
    "</tbody>",
    "<b>Maps&nbsp;</b>",
    "Need a place to stay?",
    "<b>Distance</b>",
    "Need a place to stay?",
    "<b>Maneuvers</b>",
    "Need a place to stay?",
    "icon_warning_medium\" width=\"20\" height=\"20\"/>",
    "</tr>",
    nullptr,
};

namespace {

// Column captions and the map link are dropped; "<td" becomes the unknown tag "<--", so
// the cells of a row run on in one line and never add to the cell count.
const char* const replacements[] = {
    ">Map<",
    "><",
    "<td",
    "<--",
    "&nbsp<",
    " <",
    "Please select \"Get Directions\" or revise your search.",
    "<p>",
    ">Maneuvers<",
    "><",
    ">Distance<",
    "><",
    ">&nbsp;Maps&nbsp; <",
    "><",
    nullptr,
};

// An empty list still needs its closing null.
const char* const no_skips[] = {nullptr};

std::string markup_address_heading(const std::string& text) {
  return "<HEADER ALIGN=CENTER FONT=1 STYLE=UNDERLINED TEXT=\"" + text + "\">\r\n";
}

using plugin::write_bytes;

}  // namespace

plugin::FilterCall directions_filter_call(int output_format) {
  return plugin::site_page_call(output_format, nullptr, replacements, no_skips);
}

std::string directions_title(const Route& route, int output_format) {
  // The route holds encoded addresses. Making them readable also turns double quotes into
  // backticks, so an address cannot end the quoted TEXT value of its HEADER tag early: "Elm"+Rd is
  // shown as `Elm` Rd.
  const std::string from = shown_address(route.start_address);
  const std::string to = shown_address(route.end_address);
  if (output_format == plugin::doc_markup_format)
    return "<HEADER ALIGN=CENTER FONT=1 TEXT=\"Driving Directions\">\r\n" +
           markup_address_heading(from) + markup_address_heading("to") + markup_address_heading(to);
  return "Driving Directions\r\n" + from + "\r\nto\r\n" + to + "\r\n";
}

std::string service_notice(int output_format) {
  std::string notice = "\r\n" + disclaimer_text() + "\r\n\r\n" + copyright_line();
  if (output_format == plugin::generic_doc_format) notice += "<\x8D>";
  return notice;
}

void convert_directions(std::FILE* page, std::FILE* text, int output_format) {
  // Earlier reads may have left the page anywhere, and the marker search starts from the current
  // position.
  std::rewind(page);
  std::fseek(text, 0, SEEK_END);
  const int window = routeclip::filter_settings.window_size;
  plugin::FilterCall call = directions_filter_call(output_format);
  // The search does two jobs: it moves the page to where filtering begins and returns the end
  // marker paired with the start marker it found. It must therefore run before filter_html.
  call.end_marker = plugin::find_first_listed(page, start_table, window);
  plugin::filter_html(page, text, call, routeclip::filter_settings);
  write_bytes(text, service_notice(output_format));
}

}  // namespace routeclip
