// Title, start and body steps over one page, with the filter decorations of each call.
#include "plugins/pagegrab/page_text.h"

#include "plugins/common/filter_html.h"
#include "plugins/common/scan_window.h"
#include "plugins/common/site_decorations.h"
#include "plugins/common/site_page_call.h"
#include "plugins/pagegrab/filter_settings.h"
#include "plugins/pagegrab/work_files.h"

namespace pagegrab {
namespace {

constexpr const char* title_heading_start = "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"";

plugin::FilterCall title_call(bool doc_markup) {
  plugin::FilterCall call;
  call.end_marker = "</TITLE";
  call.count = 1;
  call.wrap_width = doc_markup ? 100 : 20;
  // A long title goes on in a further centred heading, as long headings of the body do.
  call.wrap_text =
      doc_markup ? plugin::site_page_decorations(plugin::doc_markup_format).heading_continuation
                 : "\r\n";
  return call;
}

// The body has the decorations the site clippers give their pages: rules, centred
// headings continued after 60 characters in doc markup, plain lines in generic doc.
plugin::FilterCall body_call(const Settings& settings) {
  int format =
      settings.doc_markup_output() ? plugin::doc_markup_format : plugin::generic_doc_format;
  plugin::FilterCall call = plugin::site_page_call(format, nullptr, nullptr, nullptr);
  call.end_marker = settings.end_marker.c_str();
  call.count = occurrence_count(settings.end_occurrence);
  return call;
}

void skip_past_tag_end(std::FILE* page) { plugin::find_occurrence(page, ">", 1, false); }

}  // namespace

void write_title(std::FILE* page, std::FILE* output, const Settings& settings, Pass pass,
                 plugin::LinkRecorder* recorder) {
  if (!settings.options.include_title) return;
  if (plugin::find_occurrence(page, "<TITLE", 1, false) != 0) {
    std::rewind(page);
    return;
  }
  skip_past_tag_end(page);
  bool doc_markup = settings.doc_markup_output();
  if (doc_markup) {
    write_bytes(output, title_heading_start);
  } else {
    write_bytes(output, pass == Pass::first ? "\r\n\xBB\xBB" : "\r\n");
  }
  plugin::filter_html(page, output, title_call(doc_markup), pagegrab::filter_settings, recorder);
  skip_past_tag_end(page);
  write_bytes(output, doc_markup ? "\">\r\n" : "\r\n");
}

void skip_to_start(std::FILE* page, const Settings& settings) {
  if (settings.start_marker.empty()) return;
  plugin::find_occurrence(page, settings.start_marker.c_str(),
                          occurrence_count(settings.start_occurrence), false);
}

void write_body(std::FILE* page, std::FILE* output, const Settings& settings,
                plugin::LinkRecorder* recorder) {
  plugin::filter_html(page, output, body_call(settings), pagegrab::filter_settings, recorder);
}

}  // namespace pagegrab
