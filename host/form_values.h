// The user's values put into a plug-in's form (--set "LABEL=VALUE"), and the form as a
// person reads it.
#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "protocol/form.h"

namespace host {

// Applies one "LABEL=VALUE" setting. The label is a control's label or, for a
// CHECKBOX, one box caption; it is compared exactly, or, when no label matches exactly,
// without leading and trailing blanks if that finds exactly one. The value is:
//   TEXT, NUMBER, FILE  the text (NUMBER: digits only), within the control's maximum
//   TEXTAREA            its lines ("\n" separated); the first setting of a text area
//                       replaces the default text, each further one adds its lines
//   DROPDOWN, RADIO     a choice caption (exactly) or its index from 0
//   CHECKBOX box        0 or 1
// A failure names the label or value that is wrong (an unknown label with the nearest
// one the form has). `set_controls` remembers the controls already set in this run (a
// text area's further settings add lines).
platform::Status apply_setting(protocol::Form& form, std::string_view setting,
                               std::set<const protocol::Control*>& set_controls);

// The field a user fills first, which the values after the plug-in's name on cliphost's
// command line go to: the form's first TEXTAREA, else its first FILE, else its first TEXT
// or NUMBER whose value is empty. Null when the form has none. The rule reads the form
// alone, so a plug-in needs no entry anywhere to take such values.
protocol::Control* main_field(protocol::Form& form);
// Sets the main field to `values`: each a line of a text area, or the one value of a
// one-line field (more than one is refused); the same checks as --set.
platform::Status set_main_field(protocol::Control& control, const std::vector<std::string>& values);

// A template value: a line with a part in brackets and blanks, as the page clipper's
// "http://[ insert URLs or file paths here on separate lines ]". It tells the user what to
// write there; both front ends show it as a hint and never run with it.
bool is_template_value(std::string_view line);
bool holds_template_value(const protocol::Control& control);
// A control that a run cannot start with: one whose value still holds a template value,
// or is empty where the plug-in's own form (`blank`) has one as its hint. Its index and
// the message shown for it.
struct TemplateLeft {
  std::size_t index = 0;
  std::string message;
};
std::optional<TemplateLeft> template_left(const protocol::Form& blank,
                                          const protocol::Form& filled);

// The checks every value typed for a control passes, from --set and from serve's form.
// TEXT, NUMBER and FILE take one line (no CR or LF) within the maximum (NUMBER digits
// only, its maximum counted in digits); a failure names the label.
platform::Status set_line_value(protocol::Control& control, std::string_view value);
// A text area's lines: CR LF, LF and a lone CR each end a line, a final line end does not
// start one more, and an empty value is no line at all.
std::vector<std::string> text_area_lines(std::string_view value);
// A failure when `length` passes the control's maximum (TEXT, NUMBER and FILE keep it as
// their second number, TEXTAREA as its third; none when there is none).
platform::Status within_maximum(const protocol::Control& control, std::size_t length);

// A form's problems as one text, `between` each two: "; " on a page, a line end and the
// message's start again on the command line.
std::string join_form_problems(const std::vector<std::string>& problems, std::string_view between);

// Each control on a line of its own: kind, label and value; choices and boxes below it.
std::string describe_form(const protocol::Form& form);

}  // namespace host
