// The -r0 conversion of the weather page.
#include "plugins/skyclip/weather_page.h"

#include <string_view>

#include "plugins/common/scan_window.h"
#include "plugins/common/site_page_call.h"
#include "plugins/common/write_bytes.h"
#include "plugins/skyclip/filter_settings.h"
#include "plugins/skyclip/settings.h"
#include "plugins/skyclip/work_files.h"

namespace skyclip {
namespace {

// Either stops a filter call, as its own end marker does.
const char* const end_markers[] = {
    "Get more forecasts:",
    "<!-- insert Whats on the weather channel -->",
    nullptr,
};

// Every anchor is dropped with its text, and the local links box up to its table's end.
const char* const skips[] = {
    "<a ", "</a>", "id=\"locallinker\">", "</TABLE", nullptr,
};

// Captions are dropped or joined to their values; "<nuke" is an unknown tag, dropped with
// its attributes, so those cells neither break the line nor add to the cell count; the
// pairs giving "<td>" start a new indented line before their label.
const char* const replacements[] = {
    "Feels Like<BR>",
    "",
    "Yesterday's Weather",
    "",
    "&gt;",
    "",
    "<TD VALIGN=\"top\"  CLASS=\"obsTextA",
    "<nuke \"",
    "<TD colspan=\"2\"",
    "<nuke",
    "<TD valign=\"top\"",
    "<nuke",
    "precip:",
    "<td>Precipitation:",
    "Low<BR>",
    "Low: ",
    "High<BR>",
    "High: ",
    "<FONT CLASS=\"blueFont10\"><DIV",
    "<nuke ",
    "<FONT CLASS=\"blueFont10\">",
    "<td>Forecast: ",
    nullptr,
};

constexpr const char* location_marker = "<B>Right Now for</B><BR>";
constexpr const char* location_end = "<BR>";
constexpr const char* conditions_end = "Scroll Down";
// The search image and its tag's end come before the conditions.
constexpr const char* conditions_markers[] = {"New Search", "<IMG SRC=", ">"};

// The headings around the two pieces, per format. The generic doc's conditions heading
// is these exact bytes: a line feed, 0xAC, "urrent Conditions" and a line feed.
struct Headings {
  const char* location_start;
  const char* location_end;
  const char* conditions;
};
constexpr Headings markup_headings{"<HEADER ALIGN=CENTER FONT=1 TEXT=\"Weather Report for ", "\">",
                                   "\n\n<HEADER ALIGN=LEFT FONT=1 TEXT=\"Current Conditions\">\n"};
constexpr Headings plain_headings{"Weather Report for ", "",
                                  "\n\xAC"
                                  "urrent Conditions\n"};

constexpr std::string_view bookmark_line = "<\x8D>";

constexpr int window = skyclip::filter_settings.window_size;

using plugin::write_bytes;

void filter_piece(std::FILE* page, std::FILE* text, int output_format, const char* end_marker) {
  plugin::FilterCall call = weather_filter_call(output_format);
  call.end_marker = end_marker;
  plugin::filter_html(page, text, call, skyclip::filter_settings);
}

}  // namespace

plugin::FilterCall weather_filter_call(int output_format) {
  return plugin::site_page_call(output_format, end_markers, replacements, skips);
}

void convert_weather(std::FILE* page, std::FILE* text, int output_format) {
  const Headings& headings =
      output_format == plugin::doc_markup_format ? markup_headings : plain_headings;
  // A search that fails leaves the page where it was, so a page without the location
  // marker gives its text up to the first "<BR>".
  write_bytes(text, headings.location_start);
  plugin::find_occurrence(page, location_marker, 1, false, window);
  filter_piece(page, text, output_format, location_end);
  write_bytes(text, headings.location_end);

  for (const char* marker : conditions_markers)
    plugin::find_occurrence(page, marker, 1, false, window);
  write_bytes(text, headings.conditions);
  filter_piece(page, text, output_format, conditions_end);
}

bool clip_weather_page(const protocol::Workspace& workspace, int output_format) {
  platform::File text = platform::open_file(workspace.path(builder_input_file), "wb");
  if (!text) return false;
  if (platform::File page = platform::open_file(workspace.path(weather_page_file), "rb"))
    convert_weather(page.get(), text.get(), output_format);
  if (output_format == plugin::generic_doc_format) write_bytes(text.get(), bookmark_line);
  return std::fclose(text.release()) == 0;
}

}  // namespace skyclip
