// A database as the handheld shows it: a doc laid out on the 160x160 screen
// screen by screen (doc markup drawn as the maker's reader draws it, a generic doc
// as wrapped plain text, a locked doc as locked), a folio as its viewer draws it
// (folio_view.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cliphost::serve {

// The screen at 1x: 32 columns of the small font (5 pixels each) by 14 lines of
// 11 pixels; the bold font of headings is 6 pixels wide.
inline constexpr int screen_columns = 32;
inline constexpr int screen_bold_columns = 26;
inline constexpr int screen_lines = 14;

struct ScreenSpan {
  std::string text;  // the doc's bytes
  int link = -1;     // index into ScreenLayout::links, or -1
};

struct ScreenLine {
  enum class Kind { text, heading, rule } kind = Kind::text;
  bool centred = false, underlined = false, bold = false;
  std::vector<ScreenSpan> spans;
};

struct ScreenMark {
  std::string name;
  std::size_t line = 0;  // where it stands
};

struct ScreenLayout {
  std::vector<ScreenLine> lines;
  std::vector<std::string> links;     // each link's target label
  std::vector<ScreenMark> labels;     // LABEL targets
  std::vector<ScreenMark> bookmarks;  // BOOKMARK names
};

// Lays a doc text out: with `markup` its HEADER, HRULE, LINK, LABEL and
// BOOKMARK tags are read (other tags stay text), else every byte is text.
ScreenLayout lay_out_doc(std::string_view text, bool markup);

// The screen (1-based) that shows `line`.
inline std::size_t screen_of(std::size_t line) { return line / screen_lines + 1; }

// The handheld view of the database file at `path`, as HTML: a doc shows `screen`
// (1-based; one past the last shows the last), with links to the screens beside it, its
// links and its bookmarks, so a doc of any length is read a screen at a time.
std::string handheld_html(const std::string& path, std::size_t screen = 1);
// Screen `screen` of a layout with its bar, as HTML (for handheld_html and its tests).
std::string screen_html(const ScreenLayout& layout, std::size_t screen);

}  // namespace cliphost::serve
