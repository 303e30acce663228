// The -r0 filtering of the news page.
#include "plugins/newsclip/news_page.h"

#include <string_view>

#include "plugins/common/scan_window.h"
#include "plugins/common/site_decorations.h"
#include "plugins/common/write_bytes.h"
#include "plugins/newsclip/filter_settings.h"
#include "plugins/newsclip/texts.h"
#include "plugins/newsclip/work_files.h"

namespace newsclip {

const char* const page_end_markers[] = {nullptr};
const char* const page_replacements[] = {nullptr};

// Each stretch is dropped up to the first "to" after it, so a span nested inside a
// navigation bar ends the dropped stretch early.
const char* const page_skips[] = {
    cart_form_start, "</form>", "<span class=\"mainNav\">", "</span>", "<span class=\"leftNav\">",
    "</span>",       nullptr,
};

namespace {

// Indexed by output format. The title is continued after 60 characters in a further
// heading tag; the generic doc's title is never broken.
const plugin::FilterDecorations title_decorations[] = {
    {"", "", "", "", 60, "\">\r\n<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\""},
    {"", "", "", "", 10000, "\r\n"},
};
const plugin::FilterDecorations body_decorations[] = {
    {"<HRULE>", "<HEADER STYLE=UNDERLINED ALIGN= CENTER TEXT=\"", "\">",
     "\">\r\n<HEADER STYLE=UNDERLINED ALIGN=CENTER TEXT=\"", 60, nullptr},
    {plugin::generic_doc_rule, "", "\r\n", "", 10000, nullptr},
};

// What the plug-in writes itself around the title and after the body. The generic doc
// ends with the bookmark line naming 0x8D, a byte the text does not contain.
struct Surroundings {
  std::string_view title_start;
  std::string_view title_end;
  std::string_view closing;
};
const Surroundings surroundings[] = {
    {"<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"", "\">\r\n", ""},
    {"\r\n", "\r\n", "<\x8D>"},
};

// The body begins with six blanks before "Most Popular".
constexpr std::string_view body_start = "      ";

int format_index(int output_format) {
  return output_format == plugin::generic_doc_format ? plugin::generic_doc_format
                                                     : plugin::doc_markup_format;
}

using plugin::write_bytes;

plugin::FilterCall filter_call(const plugin::FilterDecorations& decorations) {
  return plugin::decorated_call(decorations, page_end_markers, page_replacements, page_skips);
}

}  // namespace

plugin::FilterCall title_filter_call(int output_format) {
  plugin::FilterCall call = filter_call(title_decorations[format_index(output_format)]);
  call.end_marker = "</TITLE";
  return call;
}

plugin::FilterCall body_filter_call(int output_format) {
  return filter_call(body_decorations[format_index(output_format)]);
}

bool clip_news_page(const protocol::Workspace& workspace, const plugin::HomepageSettings& settings,
                    std::ostream& err) {
  platform::File page = platform::open_file(workspace.path(news_page_file), "rb");
  if (!page) return false;
  platform::File text = platform::open_file(workspace.path(document_file), "wb");
  if (!text) return false;
  const int format = settings.output_format;
  const Surroundings& around = surroundings[format_index(format)];
  const plugin::FilterSettings& filter = newsclip::filter_settings;
  const int window = filter.window_size;

  write_bytes(text.get(), page_address);
  write_bytes(text.get(), "\r\n");

  err << "Scanning title\n" << std::flush;
  if (settings.include_title) {
    plugin::find_occurrence(page.get(), "<TITLE", 1, false, window);
    plugin::find_occurrence(page.get(), ">", 1, false, window);
    write_bytes(text.get(), around.title_start);
    plugin::filter_html(page.get(), text.get(), title_filter_call(format), filter);
    write_bytes(text.get(), around.title_end);
  }

  err << "Scanning body\n" << std::flush;
  write_bytes(text.get(), body_start);
  // The input stops at the marker's first character, so "Most Popular" opens the body.
  plugin::find_occurrence(page.get(), "Most Popular</font>", 1, true, window);
  plugin::filter_html(page.get(), text.get(), body_filter_call(format), filter);
  write_bytes(text.get(), around.closing);
  return std::fclose(text.release()) == 0;
}

}  // namespace newsclip
