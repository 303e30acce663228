// Checking and applying one posted value per control kind.
#include "cliphost/serve/form_input.h"

#include <vector>

#include "cliphost/serve/form_view.h"
#include "host/form_values.h"

namespace cliphost::serve {
namespace {

using protocol::Control;
using protocol::ControlKind;

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

const std::string* field(const PostedFields& fields, const std::string& name) {
  auto found = fields.find(name);
  return found == fields.end() ? nullptr : &found->second;
}

bool is_digits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool set_text_area(Control& control, const std::string& value, std::string& problem) {
  std::vector<std::string> lines = host::text_area_lines(value);
  std::size_t length = 0;
  for (const std::string& line : lines) length += line.size();
  if (platform::Status within = host::within_maximum(control, length); !within) {
    problem = within.message();
    return false;
  }
  control.lines = std::move(lines);
  return true;
}

bool set_choice(Control& control, const std::string& value, std::string& problem) {
  if (value.empty() || value.size() > 5 || !is_digits(value) ||
      std::stoul(value) >= control.lines.size()) {
    problem = "no choice " + quoted(value) + " in " + quoted(control.label);
    return false;
  }
  control.numbers = {static_cast<int>(std::stoul(value))};
  return true;
}

void set_boxes(Control& control, std::size_t index, const PostedFields& fields) {
  control.numbers.resize(control.lines.size(), 0);
  for (std::size_t box = 0; box < control.lines.size(); ++box) {
    const std::string* value = field(fields, box_field_name(index, box));
    control.numbers[box] = value && *value == "1" ? 1 : 0;
  }
}

bool apply_control(Control& control, std::size_t index, const PostedFields& fields,
                   std::string& problem) {
  const std::string* value = field(fields, field_name(index));
  static const std::string empty;
  switch (control.kind) {
    case ControlKind::update:
      return true;
    case ControlKind::text:
    case ControlKind::number:
    case ControlKind::file:
      if (platform::Status set = host::set_line_value(control, value ? *value : empty); !set) {
        problem = set.message();
        return false;
      }
      return true;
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

bool has_posted_values(const PostedFields& fields) {
  return field(fields, controls_field) != nullptr;
}

bool apply_posted_values(protocol::Form& form, const PostedFields& fields, std::string& problem) {
  const std::string* count = field(fields, controls_field);
  if (!count || *count != std::to_string(form.controls.size())) {
    problem = "the form has changed since the page was shown; reload the page";
    return false;
  }
  for (std::size_t i = 0; i < form.controls.size(); ++i)
    if (!apply_control(form.controls[i], i, fields, problem)) return false;
  return true;
}

}  // namespace cliphost::serve
