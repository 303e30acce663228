// The -r0 filtering of the catalogue page.
#include "plugins/catalogclip/catalog_page.h"

#include <string>
#include <string_view>

#include "plugins/catalogclip/filter_settings.h"
#include "plugins/catalogclip/texts.h"
#include "plugins/catalogclip/work_files.h"
#include "plugins/common/scan_window.h"
#include "plugins/common/site_decorations.h"
#include "plugins/common/write_bytes.h"

namespace catalogclip {

const char* const page_end_markers[] = {nullptr};

// Applied in this order at every position. Each item's number cell ends in "center">N<;
// the first ten numbers become a rule and a heading (the replacement also closes the
// cell tag that is being dropped). The catalogue's download address is rewritten into
// the direct download address, closed with a quote and followed by a paragraph tag.
const char* const page_replacements[] = {
    "<div class=\"order\">",
    "<p>",
    "<div class=\"title\">",
    "- ",
    "<div class=\"description\">",
    "<br>",
    "<div class=\"updated\">",
    "<br>Updated: ",
    "<div class=\"price\">",
    "<br>Price: ",
    "| Downloads: ",
    "<BR>Downloads: ",
    "Be the first to rate it",
    "",
    "<span class=\"date\">",
    "--------------------<BR>Date: ",
    "\"center\">1<",
    "><HR><h1>Item 1</h1> <",
    "\"center\">2<",
    "><HR><h1>Item 2</h1> <",
    "\"center\">3<",
    "><HR><h1>Item 3</h1> <",
    "\"center\">4<",
    "><HR><h1>Item 4</h1> <",
    "\"center\">5<",
    "><HR><h1>Item 5</h1> <",
    "\"center\">6<",
    "><HR><h1>Item 6</h1> <",
    "\"center\">7<",
    "><HR><h1>Item 7</h1> <",
    "\"center\">8<",
    "><HR><h1>Item 8</h1> <",
    "\"center\">9<",
    "><HR><h1>Item 9</h1> <",
    "\"center\">10<",
    "><HR><h1>Item 10</h1> <",
    "#",
    "",
    "Software Title",
    "",
    "\xE2\x80\x93",
    ":",  // an en dash in UTF-8
    "/index.cfm?prodID=",
    download_address,
    "&fuseaction=software.redirector&file=",
    ".zip/",
    "&type=zip",
    "\" ><p \"",
    nullptr,
};

// Icon and rating cells of the lists.
const char* const page_skips[] = {
    "<td nowrap", "</td>", "<td align=left", "</td>", nullptr,
};

namespace {

// Tables below are indexed by output format: doc markup first, generic doc second.
int format_index(int output_format) {
  return output_format == plugin::generic_doc_format ? plugin::generic_doc_format
                                                     : plugin::doc_markup_format;
}

// The title is wrapped after 20 characters into further
// heading tags (or lines); list headings are centred and continued after 60.
const plugin::FilterDecorations title_decorations[] = {
    {"", "", "", "", 20, "\">\r\n<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\""},
    {"", "", "", "", 20, "\r\n"},
};
const plugin::FilterDecorations list_decorations[] = {
    {"<HRULE>", "<HEADER STYLE=UNDERLINED ALIGN= CENTER TEXT=\"", "\">",
     "\">\r\n<HEADER STYLE=UNDERLINED ALIGN=CENTER TEXT=\"", 60, nullptr},
    {plugin::generic_doc_rule, "", "\r\n", "", 10000, nullptr},
};

// What the plug-in writes itself around the title and the lists. The generic doc marks
// its list headings with 0x8D and ends with the bookmark line that names that byte.
struct Headings {
  std::string title_start;
  std::string title_end;
  std::string new_software;
  std::string updated_software;
  std::string closing;
};

const Headings& headings(int output_format) {
  static const Headings markup{
      "\r\n<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"",
      "\">\r\n",
      "\r\n<HRULE><BOOKMARK NAME=\"New Software\"> <HEADER FONT=1 TEXT=\"New Software\">",
      "\r\n<HRULE><BOOKMARK NAME=\"Updated Soft.\"> <HEADER FONT=1 TEXT=\"Updated Software\">",
      "<HRULE>",
  };
  static const Headings plain{
      "\r\n",
      "",
      std::string("\r\n") + plugin::generic_doc_rule +
          "\x8D"
          "NEW SOFTWARE",
      std::string("\r\n") + plugin::generic_doc_rule +
          "\x8D"
          "UPDATED SOFTWARE",
      std::string("\r\n") + plugin::generic_doc_rule + "<\x8D>\r\n",
  };
  return format_index(output_format) == 1 ? plain : markup;
}

using plugin::write_bytes;

plugin::FilterCall filter_call(const plugin::FilterDecorations& decorations) {
  return plugin::decorated_call(decorations, page_end_markers, page_replacements, page_skips);
}

const int window = catalogclip::filter_settings.window_size;

// The first occurrence of `marker`; when there is none the page stays where it was.
void find_marker(std::FILE* page, const char* marker) {
  plugin::find_occurrence(page, marker, 1, false, window);
}

}  // namespace

plugin::FilterCall title_filter_call(int output_format) {
  plugin::FilterCall call = filter_call(title_decorations[format_index(output_format)]);
  call.end_marker = "</TITLE";
  return call;
}

plugin::FilterCall list_filter_call(int output_format, const char* end_marker) {
  plugin::FilterCall call = filter_call(list_decorations[format_index(output_format)]);
  call.end_marker = end_marker;
  return call;
}

bool clip_catalog_page(const protocol::Workspace& workspace,
                       const plugin::HomepageSettings& settings, std::ostream& err) {
  platform::File page = platform::open_file(workspace.path(catalog_page_file), "rb");
  if (!page) return false;
  platform::File text = platform::open_file(workspace.path(document_file), "wb");
  if (!text) return false;
  const int format = settings.output_format;
  const Headings& around = headings(format);
  const plugin::FilterSettings& filter = catalogclip::filter_settings;

  write_bytes(text.get(), page_address);
  write_bytes(text.get(), "\r\n");

  err << "Scanning title\n" << std::flush;
  if (settings.include_title) {
    find_marker(page.get(), "<TITLE");
    find_marker(page.get(), ">");
    write_bytes(text.get(), around.title_start);
    plugin::filter_html(page.get(), text.get(), title_filter_call(format), filter);
    write_bytes(text.get(), around.title_end);
  }

  err << "Scanning body\n" << std::flush;
  find_marker(page.get(), "NEW SOFTWARE");
  find_marker(page.get(), "<div class=\"list_full\">");
  write_bytes(text.get(), around.new_software);
  plugin::filter_html(page.get(), text.get(), list_filter_call(format, "UPDATED SOFTWARE"), filter);

  find_marker(page.get(), "<div class=\"list_full\">");
  write_bytes(text.get(), around.updated_software);
  plugin::filter_html(page.get(), text.get(), list_filter_call(format, "<div id=\"nav_bottom\">"),
                      filter);
  write_bytes(text.get(), around.closing);
  return std::fclose(text.release()) == 0;
}

}  // namespace catalogclip
