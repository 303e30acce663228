// Checking and applying one posted value per control kind.
#include "cliphost/serve/form_input.h"

#include <vector>

#include "cliphost/serve/form_view.h"
#include "host/display_text.h"
#include "host/form_values.h"

namespace cliphost::serve {
namespace {

using protocol::Control;
using protocol::ControlKind;

// Puts the values of a posted page back into the form, using the names form_view gave the fields.
// apply_posted_values first compares the posted control count with the form, then hands the
// controls in form order to apply_control, which picks a setter by kind. The first failure ends
// the walk, so controls before it already hold their new values.
const std::string* field(const PostedFields& fields, const std::string& name) {
  auto found = fields.find(name);
  return found == fields.end() ? nullptr : &found->second;
}

// True for empty text as well, so a caller that needs at least one digit has to test for that
// itself, as set_choice does.
bool is_digits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

platform::Status set_text_area(Control& control, const std::string& value) {
  std::vector<std::string> lines = host::text_area_lines(value);
  std::size_t length = 0;
  for (const std::string& line : lines) length += line.size();
  // Checked before the move, so a text that is too long leaves the control's lines as they were.
  // Line ends are not in the sum: "12345\n678901" counts as 11.
  if (platform::Status within = host::within_maximum(control, length); !within) return within;
  control.lines = std::move(lines);
  return {};
}

// The order of the tests matters: std::stoul throws on text without digits and on numbers too
// large for it, so emptiness, the five-character limit and the digits come first. With two
// choices, "1" passes and "2" is refused.
platform::Status set_choice(Control& control, const std::string& value) {
  if (value.empty() || value.size() > 5 || !is_digits(value) ||
      std::stoul(value) >= control.lines.size())
    return platform::Failure{"no choice " + host::quoted(value) + " in " +
                             host::quoted(control.label)};
  control.numbers = {static_cast<int>(std::stoul(value))};
  return {};
}

// Browsers post nothing for an unticked box, so a missing field has to mean 0. The resize gives
// every box a number even when the form came with fewer.
void set_boxes(Control& control, std::size_t index, const PostedFields& fields) {
  control.numbers.resize(control.lines.size(), 0);
  for (std::size_t box = 0; box < control.lines.size(); ++box) {
    const std::string* value = field(fields, box_field_name(index, box));
    control.numbers[box] = value && *value == "1" ? 1 : 0;
  }
}

platform::Status apply_control(Control& control, std::size_t index, const PostedFields& fields) {
  const std::string* value = field(fields, field_name(index));
  static const std::string empty;
  switch (control.kind) {
    case ControlKind::update:
      // The page draws no field for this kind, so a value posted under its name is ignored.
      return {};
    case ControlKind::text:
    case ControlKind::number:
    case ControlKind::file:
      return host::set_line_value(control, value ? *value : empty);
    case ControlKind::text_area:
      return set_text_area(control, value ? *value : empty);
    case ControlKind::dropdown:
    case ControlKind::radio:
      if (!value) return {};  // none posted: as it was
      return set_choice(control, *value);
    case ControlKind::checkbox:
      set_boxes(control, index, fields);
      return {};
  }
  return platform::Failure{"\"" + control.label + "\" is of no known kind"};
}

}  // namespace

bool has_posted_values(const PostedFields& fields) {
  return field(fields, controls_field) != nullptr;
}

platform::Status apply_posted_values(protocol::Form& form, const PostedFields& fields) {
  const std::string* count = field(fields, controls_field);
  // The counts are compared as text, so a missing count, or one written differently such as "06"
  // for 6, is refused before any control is touched.
  if (!count || *count != std::to_string(form.controls.size()))
    return platform::Failure{"the form has changed since the page was shown; reload the page"};
  for (std::size_t i = 0; i < form.controls.size(); ++i)
    if (platform::Status applied = apply_control(form.controls[i], i, fields); !applied)
      return applied;
  return {};
}

}  // namespace cliphost::serve
