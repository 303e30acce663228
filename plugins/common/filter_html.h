// filter_html: turns an HTML page read from a byte stream into running text for the
// handheld (doc markup for the reader, or plain text), written to a second stream.
#pragma once
#include <cstdio>

#include "plugins/common/filter_settings.h"
#include "plugins/common/link_recorder.h"
#include "plugins/common/output_format.h"

namespace plugin {

// What a caller chooses per call. Null texts are written as nothing.
struct FilterCall {
  const char* end_marker = nullptr;           // stops the filter; null or empty: none
  int count = 1;                              // occurrence that stops it; 1 or less: first
  const char* rule_text = "";                 // written for a horizontal rule
  const char* heading_start = "";             // written when a heading begins
  const char* heading_end = "";               // written when the heading ends
  const char* heading_continuation = "";      // the wrap text while a heading is open
  int wrap_width = 0;                         // line length above which a blank wraps
  const char* wrap_text = nullptr;            // written instead of that blank; null: no wrap
  const char* const* end_markers = nullptr;   // further end markers, null-terminated
  const char* const* replacements = nullptr;  // (pattern, replacement) pairs, null-terminated
  const char* const* skips = nullptr;         // (from, to) pairs, null-terminated
  // Output format, read only by the header-row layout (off in the folio format).
  int output_format = doc_markup_format;
};

// Filters `input` from its position into `output` at its position. Returns 0 when an
// end marker stopped it (input just after the marker) or -1 when the input ran out.
// `recorder` (null: no link recording) is used only when the settings allow links and
// its link list is open; its state persists across calls, but a link still open when
// the call ends is closed then, so the link markup is never left cut. The page is read
// once through the scan window. A three-digit reference above 255 is written as "?".
int filter_html(std::FILE* input, std::FILE* output, const FilterCall& call,
                const FilterSettings& settings, LinkRecorder* recorder = nullptr);

}  // namespace plugin
