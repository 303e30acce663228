// Checking and applying one posted value per control kind.
#include "host/web/form_input.h"

#include <vector>

#include "host/web/form_view.h"

namespace host::web {
namespace {

using plugin::Control;
using plugin::ControlKind;

// Moves the values a browser posted into a form's controls, refusing those that do not fit.
// apply_posted_values first confirms that the post belongs to a form with the same number of
// controls, then hands each control to apply_control, which picks the setter for its kind.
// Controls and posted fields are matched by position alone, which is why the count comes first. A
// setter that refuses a value explains it in `problem` and leaves its control unchanged.
// template_left is a separate check for hints that were never replaced.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Null means the field was not posted, which differs from posted empty. The pointer refers into
// `fields` and lasts only as long as that entry does.
const std::string *field(const PostedFields &fields, const std::string &name) {
  auto found = fields.find(name);
  return found == fields.end() ? nullptr : &found->second;
}

// Empty text passes, so a number control may be left blank; set_choice rules out empty text
// itself.
bool is_digits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// TEXT, NUMBER and FILE keep the maximum as their second number, TEXTAREA as
// its third.
bool within_maximum(const Control &control, std::size_t length, std::string &problem) {
  // A missing or negative maximum means no limit. For a text control with numbers {20, 5}, the
  // maximum is 5: five characters pass and six are refused.
  std::size_t at = control.kind == ControlKind::text_area ? 2 : 1;
  if (control.numbers.size() <= at || control.numbers[at] < 0 ||
      length <= static_cast<std::size_t>(control.numbers[at]))
    return true;
  problem = quoted(control.label) + " takes at most " + std::to_string(control.numbers[at]) +
            (control.kind == ControlKind::number ? " digits" : " characters");
  return false;
}

bool set_line(Control &control, const std::string &value, std::string &problem) {
  if (value.find_first_of("\r\n") != std::string::npos) {
    problem = quoted(control.label) + " takes a single line";
    return false;
  }
  if (control.kind == ControlKind::number && !is_digits(value)) {
    problem = quoted(control.label) + " takes digits only, not " + quoted(value);
    return false;
  }
  if (!within_maximum(control, value.size(), problem)) return false;
  // An empty value still leaves one line, an empty one, unlike a text area, which ends up with no
  // lines.
  control.lines = {value};
  return true;
}

// Browsers send line breaks as "\r\n", so the "\r" is dropped first. One closing break is then
// removed, so that it adds no empty last line: "a\r\nb\r\n" gives "a" and "b", while "\n" alone
// gives no lines.
std::vector<std::string> text_lines(const std::string &value) {
  std::string text;
  for (char character : value)
    if (character != '\r') text += character;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

bool set_text_area(Control &control, const std::string &value, std::string &problem) {
  std::vector<std::string> lines = text_lines(value);
  std::size_t length = 0;
  // Line breaks do not count towards the maximum: "ab" and "cd" on two lines have length 4.
  for (const std::string &line : lines) length += line.size();
  if (!within_maximum(control, length, problem)) return false;
  control.lines = std::move(lines);
  return true;
}

bool set_choice(Control &control, const std::string &value, std::string &problem) {
  // The order matters: std::stoul throws on empty or non-digit text, so those are refused first.
  // Five digits at most keep the number, up to 99999, in range for the int below. With three
  // choices, "2" is the last one accepted.
  if (value.empty() || value.size() > 5 || !is_digits(value) ||
      std::stoul(value) >= control.lines.size()) {
    problem = "no choice " + quoted(value) + " in " + quoted(control.label);
    return false;
  }
  control.numbers = {static_cast<int>(std::stoul(value))};
  return true;
}

void set_boxes(Control &control, std::size_t index, const PostedFields &fields) {
  control.numbers.resize(control.lines.size(), 0);
  for (std::size_t box = 0; box < control.lines.size(); ++box) {
    const std::string *value = field(fields, box_field_name(index, box));
    // Browsers leave unticked boxes out of a post, so a missing field means 0. Each box is
    // overwritten, and no earlier tick survives.
    control.numbers[box] = value && *value == "1" ? 1 : 0;
  }
}

bool apply_control(Control &control, std::size_t index, const PostedFields &fields,
                   std::string &problem) {
  const std::string *value = field(fields, field_name(index));
  // Gives the setters a string to refer to when the field is missing, so an absent text value
  // clears the control.
  static const std::string empty;
  switch (control.kind) {
    case ControlKind::update:
      return true;
    case ControlKind::text:
    case ControlKind::number:
    case ControlKind::file:
      return set_line(control, value ? *value : empty, problem);
    case ControlKind::text_area:
      return set_text_area(control, value ? *value : empty, problem);
    case ControlKind::dropdown:
    case ControlKind::radio:
      return !value || set_choice(control, *value, problem);  // none posted: as it was
    case ControlKind::checkbox:
      set_boxes(control, index, fields);
      return true;
  }
  return false;
}

}  // namespace

std::optional<TemplateLeft> template_left(const plugin::Form &blank, const plugin::Form &filled) {
  for (std::size_t i = 0; i < filled.controls.size(); ++i) {
    const Control &control = filled.controls[i];
    // A hint the user erased without typing anything also counts as unfilled: the blank form shows
    // that the same control held one. Comparing the kinds guards against forms that no longer line
    // up, and the index test against a shorter blank form.
    bool hinted = i < blank.controls.size() && blank.controls[i].kind == control.kind &&
                  holds_template_value(blank.controls[i]);
    bool empty = control.value().empty() && control.lines.size() <= 1;
    if (holds_template_value(control) || (hinted && empty))
      return TemplateLeft{i, "Fill in " + quoted(control.label) +
                                 ": the text in brackets only says what goes there."};
  }
  return std::nullopt;
}

// The control count marks a post of this form, so a post whose boxes are all unticked is still
// recognised.
bool has_posted_values(const PostedFields &fields) {
  return field(fields, controls_field) != nullptr;
}

bool apply_posted_values(plugin::Form &form, const PostedFields &fields, std::string &problem) {
  const std::string *count = field(fields, controls_field);
  // The count is compared as text, so for three controls only "3" matches, not "03".
  if (!count || *count != std::to_string(form.controls.size())) {
    problem = "the form has changed since the page was shown; reload the page";
    return false;
  }
  // Stops at the first refused value; controls before it already hold their new values.
  for (std::size_t i = 0; i < form.controls.size(); ++i)
    if (!apply_control(form.controls[i], i, fields, problem)) return false;
  return true;
}

}  // namespace host::web
