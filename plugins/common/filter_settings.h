// The settings by which each plug-in builds the one HTML filter (each plug-in keeps its
// own in its folder): scan window size, indentation rule, <TH cells, the header-row table
// layout, and whether links may be recorded.
#pragma once

namespace plugin {

struct FilterSettings {
  int window_size;  // scan window W in characters
  // Indentation: the number of three-blank groups before the first character of a line
  // is max(0, min(level, indent_last) - indent_first), level = cell count + list depth.
  int indent_first;        // F
  int indent_last;         // L
  bool th_as_td;           // "<TH" and "</TH" handled as "<TD" and "</TD"
  bool header_row_layout;  // first table row gives column titles (doc formats only)
  bool link_recording;     // anchors may become links through the link recorder
};

// Three-blank groups written at the start of a line at `level`.
int indentation_groups(const FilterSettings& settings, int level);

}  // namespace plugin
