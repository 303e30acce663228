// The form model: a plug-in's settings form as data. The same model is written as the
// form template (-p), written back by the host as params.in, and parsed from either.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

enum class ControlKind { update, text, number, file, text_area, dropdown, radio, checkbox };

// The keyword of a kind ("UPDATE", "TEXT", ..., "CHECKBOX").
const char* control_keyword(ControlKind kind);
// The kind of an exact keyword (upper case as written by plug-ins and host), if any.
std::optional<ControlKind> control_kind(std::string_view keyword);

// A leading decimal integer as %d reads it from `position` (blanks first, optional sign),
// clamped to int; `position` moves past it. False, `position` unchanged, without digits.
bool leading_number(std::string_view text, std::size_t& position, int& number);
// The numbers of a control header after its keyword, in order (the count first), as a
// scanf-style reader takes them: stops at the first word that is not a number. Values
// beyond the range of int are clamped.
std::vector<int> header_numbers(std::string_view header);

// One control: its header is the keyword, the count (lines.size() + 1, computed), then
// `numbers`; then come `lines` and the label (the last line of the block).
//   UPDATE           numbers: none                      lines: program file, address, caption
//   TEXT/NUMBER/FILE numbers: width, maximum length      lines: the value
//   TEXTAREA         numbers: width, height, max length  lines: the text lines (may be none)
//   DROPDOWN/RADIO   numbers: selected index (0 = first) lines: the choices
//   CHECKBOX         numbers: one state 0/1 per box      lines: the box captions
// For UPDATE the label is the button caption, which is also its last line: the model
// keeps the program file and address in `lines` and the caption in `label`.
struct Control {
  ControlKind kind = ControlKind::text;
  std::vector<int> numbers;
  std::vector<std::string> lines;
  std::string label;

  int count() const { return static_cast<int>(lines.size()) + 1; }
  // TEXT, NUMBER, FILE: the value line (empty when the block has none).
  std::string value() const;
  // DROPDOWN, RADIO: the selected index (0 when missing).
  int selected() const;
};

struct Form {
  std::string title;  // first line, e.g. "[ Unnamed Clipping Task ]"
  std::vector<Control> controls;

  // The first control with this label (exact comparison), or null.
  const Control* find(std::string_view label) const;
  Control* find(std::string_view label);
};

// Builders for the controls as plug-ins declare them.
Control update_control(std::string program_file, std::string address, std::string caption);
Control text_control(int width, int max_length, std::string value, std::string label);
Control number_control(int width, int max_digits, std::string value, std::string label);
Control file_control(int width, int max_length, std::string value, std::string label);
Control text_area_control(int width, int height, int max_length, std::vector<std::string> text,
                          std::string label);
Control dropdown_control(int selected, std::vector<std::string> choices, std::string label);
Control radio_control(int selected, std::vector<std::string> choices, std::string label);
Control checkbox_control(std::vector<int> states, std::vector<std::string> captions,
                         std::string label);

// The header line of a control without its line end, e.g. "TEXT 2 200 32".
std::string control_header(const Control& control);
// The form template text: title line, then each control's header, lines and label, every
// line ending in "\n" (written to disk in text mode by the caller). The host writes
// params.in from a filled-in form with the same function.
std::string write_form(const Form& form);

// Parsing a form template or params.in text (LF or CR LF line ends).
struct ParsedForm {
  Form form;
  // Human-readable notes on what was skipped ("line 7: unknown control "FOO"").
  std::vector<std::string> problems;
  bool complete() const { return problems.empty(); }
};
// Never fails: an empty text gives an empty form. A line that is not a control header
// is noted and skipped; a header with a count that is missing, not a number or below 1
// is noted and skipped; a control whose count runs past the end of the text is noted
// and dropped. Header words after the count that are not numbers end the numbers.
ParsedForm parse_form(std::string_view text);

}  // namespace protocol
