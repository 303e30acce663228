// Drawing a folio's objects as SVG in the screen's own pixels: a table picks the drawing
// of each kind; texts are cut to their frames and cells to their columns by nested SVG
// viewports, which clip what they hold.
#include "cliphost/serve/folio_view.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "cliphost/serve/html.h"
#include "formats/folio_tables.h"

namespace cliphost::serve {
namespace {

using formats::Folio;
using formats::FolioObject;

// Style bits the drawing reads (their places in the style tag table).
enum StyleBit {
  inverted = 0,
  horizontal_rule = 1,
  vertical_rule = 2,
  no_border = 3,
  bold_border = 4,
  round_border = 5,
  filled = 6,
  align_right = 8,
  align_center = 9,
  square_button = 21,
};

bool has_style(const FolioObject& object, StyleBit bit) { return (object.style >> bit) & 1u; }

std::string number(int value) { return std::to_string(value); }

std::string rect(int x, int y, int w, int h, const std::string& css_class = "", int round = 0) {
  return "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(std::max(w, 0)) +
         "\" height=\"" + number(std::max(h, 0)) + "\"" +
         (round ? " rx=\"" + number(round) + "\"" : "") +
         (css_class.empty() ? "" : " class=\"" + css_class + "\"") + "/>\n";
}

std::string line(int x1, int y1, int x2, int y2) {
  return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
         "\" y2=\"" + number(y2) + "\"/>\n";
}

// A viewport at (x, y) of w by h: what is drawn inside it in its own coordinates is cut
// at its edges.
std::string clipped(int x, int y, int w, int h, const std::string& inside) {
  return "<svg x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(std::max(w, 0)) +
         "\" height=\"" + number(std::max(h, 0)) + "\">\n" + inside + "</svg>\n";
}

// The viewer's inline markup in a line ("<$FONT=1>", "</$FONT>", "<$UNDERLINED>",
// "</$UNDERLINED>") turned into spans; other "<$...>" tags are dropped.
std::string styled(std::string_view text, bool bold) {
  std::string out;
  bool underlined = false;
  auto run = [&](std::string_view piece) {
    if (piece.empty()) return;
    std::string classes = std::string(bold ? " hh-bold" : "") + (underlined ? " hh-underline" : "");
    out += classes.empty()
               ? on_screen(piece)
               : "<tspan class=\"" + classes.substr(1) + "\">" + on_screen(piece) + "</tspan>";
  };
  bool object_bold = bold;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t open = text.find("<$", at), slash = text.find("</$", at);
    std::size_t tag = std::min(open, slash);
    std::size_t close = tag == std::string_view::npos ? tag : text.find('>', tag);
    if (close == std::string_view::npos) {
      run(text.substr(at));
      break;
    }
    run(text.substr(at, tag - at));
    std::string_view name = text.substr(tag, close + 1 - tag);
    if (name == "<$FONT=1>") bold = true;
    if (name == "<$FONT=0>" || name == "</$FONT>") bold = object_bold;
    if (name == "<$UNDERLINED>") underlined = true;
    if (name == "</$UNDERLINED>") underlined = false;
    at = close + 1;
  }
  return out;
}

std::string text_at(int x, int y, std::string_view text, bool bold, const char* anchor = nullptr,
                    bool light = false) {
  return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\"" +
         (anchor ? " text-anchor=\"" + std::string(anchor) + "\"" : "") +
         (light ? " class=\"hh-on-dark\"" : "") + ">" + styled(text, bold) + "</text>\n";
}

// The rows of an object's text: its shown lines, each split at its line breaks.
std::vector<std::string> rows_of(const Folio& folio, const FolioObject& object) {
  std::vector<std::string> rows;
  for (const std::string& shown_line : formats::shown_lines(folio, object)) {
    std::size_t start = 0;
    for (std::size_t end; (end = shown_line.find('\r', start)) != std::string::npos;
         start = end + 1)
      rows.push_back(shown_line.substr(start, end - start));
    rows.push_back(shown_line.substr(start));
  }
  return rows;
}

// One row of a text box, `width` wide: its cells at the tab stops, each cut at the next
// stop, or the whole row aligned as the object's style says.
std::string row_svg(const FolioObject& object, const std::string& row, int top, int width,
                    const std::vector<int>& stops) {
  bool bold = object.font == 1;
  if (row.find('\t') == std::string::npos) {
    if (has_style(object, align_center)) return text_at(width / 2, top + 9, row, bold, "middle");
    if (has_style(object, align_right)) return text_at(width - 2, top + 9, row, bold, "end");
    return text_at(2, top + 9, row, bold);
  }
  std::string out;
  std::size_t cell = 0, start = 0;
  for (;;) {
    std::size_t end = row.find('\t', start);
    std::string text =
        row.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int left = cell == 0 ? 0 : cell - 1 < stops.size() ? stops[cell - 1] : -1;
    if (left < 0 || left >= width) break;  // past the last stop: the viewer shows no more
    int right = cell < stops.size() ? std::min(stops[cell], width) : width;
    if (!text.empty())
      out += clipped(left, top, right - left - 1, folio_line_height, text_at(2, 9, text, bold));
    if (end == std::string::npos) break;
    start = end + 1;
    ++cell;
  }
  return out;
}

// A window's frame and as many of its rows as it shows (the rest scrolls), with the rules
// between rows and columns its style asks for.
std::string text_box(const Folio& folio, const FolioObject& object) {
  std::string inside;
  std::vector<int> stops = formats::tab_stops(object);
  std::vector<std::string> rows = rows_of(folio, object);
  int shown_rows = std::max(0, (object.h - 2) / folio_line_height);
  for (int i = 0; i < shown_rows && i < static_cast<int>(rows.size()); ++i) {
    int top = 1 + i * folio_line_height;
    inside += row_svg(object, rows[i], top, object.w, stops);
    if (has_style(object, horizontal_rule))
      inside += line(0, top + folio_line_height, object.w, top + folio_line_height);
  }
  if (has_style(object, vertical_rule))
    for (int stop : stops)
      if (stop < object.w) inside += line(stop - 1, 0, stop - 1, object.h);
  std::string out;
  if (!has_style(object, no_border))
    out += rect(object.x, object.y, object.w, object.h,
                has_style(object, bold_border) ? "hh-bold-frame" : "",
                has_style(object, round_border) ? 3 : 0);
  return out + clipped(object.x, object.y, object.w, object.h, inside);
}

// A list: its lines as choices, the chosen one (DEFAULT) inverted; a check list gives
// each a box, ticked for the chosen one.
std::string list_box(const Folio& folio, const FolioObject& object) {
  bool boxes = formats::kind_name(object) == "CHECKLIST";
  std::vector<std::string> rows = rows_of(folio, object);
  int shown_rows = std::max(0, (object.h - 2) / folio_line_height);
  std::string inside;
  for (int i = 0; i < shown_rows && i < static_cast<int>(rows.size()); ++i) {
    int top = 1 + i * folio_line_height;
    bool chosen = i == object.default_value;
    if (boxes) {
      inside += rect(2, top + 2, 7, 7);
      if (chosen) inside += line(3, top + 6, 5, top + 8) + line(5, top + 8, 8, top + 3);
      inside += text_at(12, top + 9, rows[i], object.font == 1);
      continue;
    }
    if (chosen) inside += rect(0, top, object.w, folio_line_height, "hh-inverted");
    inside += text_at(2, top + 9, rows[i], object.font == 1, nullptr, chosen);
  }
  return (has_style(object, no_border) ? "" : rect(object.x, object.y, object.w, object.h)) +
         clipped(object.x, object.y, object.w, object.h, inside);
}

std::string label(const Folio& folio, const FolioObject& object) {
  std::vector<std::string> rows = rows_of(folio, object);
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    int top = object.y + static_cast<int>(i) * folio_line_height;
    // An inverted label is light text on a dark band as wide as its text.
    bool dark = has_style(object, inverted);
    if (dark)
      out += rect(object.x, top, static_cast<int>(rows[i].size()) * 5 + 2, folio_line_height,
                  "hh-inverted");
    out += text_at(object.x + 1, top + 9, rows[i], object.font == 1, nullptr, dark);
  }
  return out;
}

std::string check_mark(const Folio& folio, const FolioObject& object) {
  std::vector<std::string> rows = rows_of(folio, object);
  std::string out = rect(object.x, object.y + 2, 7, 7);
  if (object.default_value != 0)
    out += line(object.x + 1, object.y + 6, object.x + 3, object.y + 8) +
           line(object.x + 3, object.y + 8, object.x + 6, object.y + 3);
  if (!rows.empty()) out += text_at(object.x + 10, object.y + 9, rows.front(), object.font == 1);
  return out;
}

std::string plain_rect(const Folio&, const FolioObject& object) {
  return rect(object.x, object.y, object.w, object.h, has_style(object, filled) ? "hh-filled" : "",
              has_style(object, round_border) ? 3 : 0);
}

std::string image(const Folio&, const FolioObject& object) {
  return rect(object.x, object.y, object.w, object.h) +
         text_at(object.x + object.w / 2, object.y + object.h / 2 + 3, "image", false, "middle");
}

std::string nothing(const Folio&, const FolioObject&) { return ""; }

using Drawing = std::string (*)(const Folio&, const FolioObject&);

struct KindDrawing {
  std::string_view kind;
  Drawing draw;  // the object itself: on the screen, or in its pop-up for the button kinds
};

constexpr KindDrawing drawings[] = {
    {"WINDOW", text_box},      {"EDITWINDOW", text_box}, {"TXRES", text_box},
    {"POPWINDOW", text_box},   {"POPEDIT", text_box},    {"LIST", list_box},
    {"OUTLINE", list_box},     {"CHECKLIST", list_box},  {"POPLIST", list_box},
    {"CHECKMARK", check_mark}, {"LABEL", label},         {"RECT", plain_rect},
    {"IMAGE", image},          {"POPIMAGE", image},      {"GOTO", nothing},
    {"PASSWORD", nothing},     {"GRAFFITI", nothing},
};

std::string drawn(const Folio& folio, const FolioObject& object) {
  std::string kind = formats::kind_name(object);
  for (const KindDrawing& drawing : drawings)
    if (drawing.kind == kind) return drawing.draw(folio, object);
  return "";
}

// The button of a pop-up kind or GOTO, with its text in the middle.
std::string button(const FolioObject& object) {
  int round = has_style(object, square_button) ? 0 : 3;
  return rect(object.bx, object.by, object.bw, object.bh, "hh-button", round) +
         clipped(object.bx, object.by, object.bw, object.bh,
                 text_at(object.bw / 2, object.bh / 2 + 3, object.button_text, object.bfont == 1,
                         "middle"));
}

std::string screen_svg(const std::string& label_text, const std::string& inside) {
  return "<svg class=\"hh-folio\" viewBox=\"0 0 160 160\" width=\"320\" height=\"320\" "
         "role=\"img\" aria-label=\"" +
         escape_html(label_text) + "\">\n<rect class=\"hh-ground\" x=\"0\" y=\"0\" width=\"160\" " +
         "height=\"160\"/>\n" + inside + "</svg>\n";
}

bool on_screen_object(const FolioObject& object) {
  return object.layout == formats::FolioLayout::object;
}

std::string first_screen(const Folio& folio) {
  std::string inside;
  for (const FolioObject& object : folio.records) {
    if (!on_screen_object(object)) continue;
    inside += formats::has_button(object) ? button(object) : drawn(folio, object);
  }
  return screen_svg("The first screen of " + display_text(folio.name), inside);
}

// Each pop-up as it opens over the first screen: its window, list or image, framed.
std::string pop_ups(const Folio& folio) {
  std::string out;
  std::string screen;
  for (const FolioObject& object : folio.records)
    if (on_screen_object(object) && !formats::has_button(object)) screen += drawn(folio, object);
  for (const FolioObject& object : folio.records) {
    if (!on_screen_object(object) || !formats::has_button(object)) continue;
    std::string opened = drawn(folio, object);
    if (opened.empty()) continue;
    std::string caption =
        "Tapping \xE2\x80\x9C" + display_text(object.button_text) + "\xE2\x80\x9D";
    out +=
        "<figure class=\"hh-pop\">\n" +
        screen_svg(caption, "<g class=\"hh-under\">\n" + screen + "</g>\n" +
                                rect(object.x, object.y, object.w, object.h, "hh-sheet") + opened) +
        "<figcaption>" + escape_html(caption) + "</figcaption>\n</figure>\n";
  }
  return out.empty() ? "" : "<div class=\"folio-pops\">\n" + out + "</div>\n";
}

// A row for the objects table: the viewer's inline tags left out, cells apart by " | ".
std::string unmarked(const std::string& row) {
  std::string out;
  for (std::size_t at = 0; at < row.size();) {
    bool tag = row.compare(at, 2, "<$") == 0 || row.compare(at, 3, "</$") == 0;
    std::size_t close = tag ? row.find('>', at) : std::string::npos;
    if (close != std::string::npos) {
      at = close + 1;
      continue;
    }
    out += row[at] == '\t' ? std::string(" | ") : std::string(1, row[at]);
    ++at;
  }
  return out;
}

std::string objects_table(const Folio& folio) {
  std::string table =
      "<details class=\"folio-list\">\n<summary>Objects</summary>\n<div class=\"table-wrap\" "
      "tabindex=\"0\" role=\"region\" aria-label=\"Objects\">\n<table class=\"folio-objects\">\n"
      "<tr><th>#</th><th>Kind</th><th>X</th><th>Y</th><th>W</th><th>H</th><th>Text</th></tr>\n";
  for (std::size_t i = 0; i < folio.records.size(); ++i) {
    const FolioObject& object = folio.records[i];
    table +=
        "<tr><td>" + std::to_string(i) + "</td><td>" + shown(formats::kind_name(object)) + "</td>";
    bool placed = on_screen_object(object);
    for (std::int16_t value : {object.x, object.y, object.w, object.h})
      table += "<td>" + (placed ? std::to_string(value) : "") + "</td>";
    std::string text = object.button_text;
    for (const std::string& row : rows_of(folio, object)) {
      if (!text.empty()) text += " / ";
      text += unmarked(row);
    }
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    table += "<td>" + on_screen(text) + "</td></tr>\n";
  }
  return table + "</table>\n</div>\n</details>\n";
}

}  // namespace

std::string folio_screen_html(const Folio& folio) {
  return "<div class=\"handheld\">\n" + first_screen(folio) + "</div>\n";
}

std::string folio_html(const Folio& folio) {
  return "<div class=\"handheld\" id=\"handheld\">\n" + first_screen(folio) + "</div>\n" +
         pop_ups(folio) + objects_table(folio);
}

}  // namespace cliphost::serve
