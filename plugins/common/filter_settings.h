// Per-plug-in settings of the one HTML filter: scan window size, indentation rule,
// <TH cells, the header-row table layout, and whether links may be recorded.
#pragma once

namespace plugin {

struct FilterSettings {
  int window_size;         // scan window W in characters
  // Indentation: the number of three-blank groups before the first character of a line
  // is max(0, min(level, indent_last) - indent_first), level = cell count + list depth.
  int indent_first;        // F
  int indent_last;         // L
  bool th_as_td;           // "<TH" and "</TH" handled as "<TD" and "</TD"
  bool header_row_layout;  // first table row gives column titles (doc formats only)
  bool link_recording;     // anchors may become links through the link recorder
};

inline constexpr FilterSettings pagegrab_filter{200, 0, 5, false, false, true};
inline constexpr FilterSettings routeclip_filter{100, 2, 3, false, false, false};
inline constexpr FilterSettings catalogclip_filter{200, 0, 0, false, false, false};
inline constexpr FilterSettings tickerclip_filter{32, 0, 0, true, true, false};
inline constexpr FilterSettings newsclip_filter{100, 0, 5, false, false, false};
inline constexpr FilterSettings skyclip_filter{50, 0, 1, true, false, false};

// Three-blank groups written at the start of a line at `level`.
int indentation_groups(const FilterSettings& settings, int level);

}  // namespace plugin
