// The -r0 filtering of the quotes page.
#include "plugins/tickerclip/quotes_page.h"

#include <string>

#include "plugins/common/scan_window.h"
#include "plugins/common/site_page_call.h"
#include "plugins/common/write_bytes.h"
#include "plugins/tickerclip/filter_settings.h"
#include "plugins/tickerclip/settings.h"
#include "plugins/tickerclip/texts.h"
#include "plugins/tickerclip/work_files.h"

namespace tickerclip {
namespace {

// The quotes module starts after the tag that carries this class.
constexpr const char* module_marker = "yfnc_modtitle1";

const char* const end_markers[] = {"Download to Spreadsheet", nullptr};

// Link captions and separators of the "Related Info" column and the lookup hints of the
// service, removed or shortened before the filter reads them.
const char* const replacements[] = {
    "\x07",
    "",
    ">, <",
    "><",
    ">,  <",
    "><",
    ">Messages<",
    "><",
    ">Chart<",
    "><",
    ">Key Stats<",
    "><",
    ">More<",
    "><",
    "> More<",
    "><",
    ">Related Info<",
    "><",
    ">Intraday<",
    "><",
    ">Columnar<",
    "><",
    "Look Up Symbol for ",
    "",
    "No such ticker symbol.",
    "Unknown:",
    nullptr,
};

const char* const no_skips[] = {nullptr};

std::string title(int output_format) {
  if (output_format == plugin::doc_markup_format)
    return "<HEADER ALIGN=CENTER FONT=1 TEXT=\"Stock Quotes\">";
  return "Stock Quotes";
}

// Written after the filtered text in the doc formats; the generic doc also gets the
// bookmark line naming the byte 0x8D, which the text does not contain.
std::string closing(int output_format) {
  if (output_format == plugin::folio_format) return "";
  std::string text =
      std::string("For quotes and more investment information, visit ") + quotes_host + ".";
  if (output_format == plugin::generic_doc_format) text += "<\x8D>";
  return text;
}

using plugin::write_bytes;

}  // namespace

plugin::FilterCall quotes_filter_call(int output_format) {
  return plugin::site_page_call(output_format, end_markers, replacements, no_skips);
}

bool clip_quotes_page(const protocol::Workspace& workspace, int output_format) {
  platform::File page = platform::open_file(workspace.path(quotes_page_file), "rb");
  if (!page) return false;
  const char* work_file =
      output_format == plugin::folio_format ? folio_text_file : builder_input_file;
  platform::File text = platform::open_file(workspace.path(work_file), "wb");
  if (!text) return false;

  write_bytes(text.get(), title(output_format));
  const int window = tickerclip::filter_settings.window_size;
  plugin::find_occurrence(page.get(), module_marker, 1, false, window);
  plugin::find_occurrence(page.get(), ">", 1, false, window);
  plugin::filter_html(page.get(), text.get(), quotes_filter_call(output_format),
                      tickerclip::filter_settings);
  write_bytes(text.get(), closing(output_format));
  return std::fclose(text.release()) == 0;
}

}  // namespace tickerclip
