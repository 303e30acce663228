// Finding a control by its label and checking a value against the control's kind.
#include "host/form_values.h"

#include <algorithm>
#include <vector>

#include "host/display_text.h"
#include "platform/closest_word.h"

namespace host {
namespace {

using protocol::Control;
using protocol::ControlKind;

// Writes the user's text settings into a form's controls and reads the form back as text.
// apply_setting lists what can be named, looks for the "=" that ends a known label, and passes the
// value to set_box for a box or set_value for a control, which picks the check for its kind.
// Values are checked before they are stored, so a refused one leaves the control's value as it
// was. The caller's set of controls links separate calls: it decides whether a text area's default
// text is replaced or extended.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A control, and for a CHECKBOX box the box's index (-1 for the control itself).
struct Target {
  // Points into form.controls, so that vector must not grow or shrink while a Target is in use.
  Control* control = nullptr;
  int box = -1;
};

// Lists targets in form order, a group's boxes before the group itself. find_target takes the
// first exact match, so this order decides which of two equal labels is set.
std::vector<Target> labelled(protocol::Form& form) {
  std::vector<Target> targets;
  for (Control& control : form.controls) {
    if (control.kind == ControlKind::update) continue;
    if (control.kind == ControlKind::checkbox) {
      for (std::size_t i = 0; i < control.lines.size(); ++i)
        targets.push_back({&control, static_cast<int>(i)});
    }
    targets.push_back({&control, -1});  // a CHECKBOX group's own label is refused later
  }
  return targets;
}

// The result is a view into the control's own string and lasts only as long as that string is
// unchanged.
std::string_view target_label(const Target& target) {
  return target.box >= 0 ? std::string_view(target.control->lines[target.box])
                         : std::string_view(target.control->label);
}

std::vector<Target> matching(const std::vector<Target>& targets, std::string_view label,
                             bool loose) {
  std::vector<Target> found;
  for (const Target& target : targets) {
    std::string_view own = target_label(target);
    // Only blanks are trimmed, on both sides of the comparison; a tab still makes two labels
    // differ.
    if (loose ? trimmed(own) == trimmed(label) : own == label) found.push_back(target);
  }
  return found;
}

// The exact match wins; otherwise a single match without the blanks around the labels.
std::optional<Target> find_target(const std::vector<Target>& targets, std::string_view label) {
  std::vector<Target> exact = matching(targets, label, false);
  if (!exact.empty()) return exact.front();
  std::vector<Target> loose = matching(targets, label, true);
  // Two loose matches count as none rather than a guess: with the labels "name" and " name", the
  // text "name " finds both and is refused.
  if (loose.size() == 1) return loose.front();
  return std::nullopt;
}

// True for an empty text, which lets a NUMBER be cleared; set_choice has to test for empty itself.
bool is_digits(std::string_view text) {
  for (char character : text)
    if (character < '0' || character > '9') return false;
  return true;
}

// Captions are tried before indexes, so a choice captioned "0" at index 2 is what the value "0"
// selects. The selection is stored as the control's single number.
platform::Status set_choice(Control& control, std::string_view value) {
  for (std::size_t i = 0; i < control.lines.size(); ++i) {
    if (control.lines[i] == value) {
      control.numbers = {static_cast<int>(i)};
      return {};
    }
  }
  // std::stoul throws on an empty text and on a number out of range; the tests for empty and for
  // at most five digits (99999) rule out both.
  if (!value.empty() && value.size() < 6 && is_digits(value)) {
    std::size_t index = std::stoul(std::string(value));
    if (index < control.lines.size()) {
      control.numbers = {static_cast<int>(index)};
      return {};
    }
  }
  std::string choices;
  for (const std::string& choice : control.lines)
    choices += (choices.empty() ? "" : ", ") + quoted(choice);
  return platform::Failure{"no choice " + quoted(value) + " in " + quoted(control.label) +
                           " (choices: " + choices + ", or an index from 0)"};
}

// `box` must be a valid index into control.lines, as labelled produces. The value is checked
// before the states are touched.
platform::Status set_box(Control& control, int box, std::string_view value) {
  if (value != "0" && value != "1") {
    return platform::Failure{"the box " + quoted(control.lines[box]) + " takes 0 or 1, not " +
                             quoted(value)};
  }
  // A header with fewer states than boxes is filled up with 0 before the box is set.
  if (control.numbers.size() < control.lines.size())
    control.numbers.resize(control.lines.size(), 0);
  control.numbers[box] = value == "1" ? 1 : 0;
  return {};
}

platform::Status set_value(Control& control, std::string_view value,
                           std::set<const Control*>& set_areas) {
  // A text area is recorded only after its lines are stored, because the case below must still see
  // whether an earlier setting filled it.
  if (control.kind != ControlKind::text_area) set_areas.insert(&control);
  switch (control.kind) {
    case ControlKind::number:
    case ControlKind::text:
    case ControlKind::file:
      return set_line_value(control, value);
    case ControlKind::text_area: {
      std::vector<std::string> lines = text_area_lines(value);
      // The new content is built aside, starting from the present lines only if this area was set
      // before. A failure below then leaves the control untouched.
      std::vector<std::string> all =
          set_areas.count(&control) ? control.lines : std::vector<std::string>{};
      all.insert(all.end(), lines.begin(), lines.end());
      // Counts the bytes of the lines without their line ends, over old and new lines together: 24
      // already stored and 20 more make 44, which a maximum of 40 refuses.
      std::size_t length = 0;
      for (const std::string& line : all) length += line.size();
      if (platform::Status within = within_maximum(control, length); !within) return within;
      control.lines = std::move(all);
      set_areas.insert(&control);
      return {};
    }
    case ControlKind::dropdown:
    case ControlKind::radio:
      return set_choice(control, value);
    // A group reached by its own label has no single value, so it falls through to the failure
    // that points to the captions.
    case ControlKind::checkbox:
    case ControlKind::update:
      break;
  }
  return platform::Failure{quoted(control.label) +
                           " is a group of boxes: set each box by its caption"};
}

const char* kind_name(ControlKind kind) { return protocol::control_keyword(kind); }

}  // namespace

platform::Status within_maximum(const Control& control, std::size_t length) {
  std::size_t at = control.kind == ControlKind::text_area ? 2 : 1;
  // A missing or negative number means no maximum. A length equal to the maximum passes, and a
  // maximum of 0 admits only an empty value.
  if (control.numbers.size() <= at || control.numbers[at] < 0 ||
      length <= static_cast<std::size_t>(control.numbers[at]))
    return {};
  return platform::Failure{quoted(control.label) + " takes at most " +
                           std::to_string(control.numbers[at]) +
                           (control.kind == ControlKind::number ? " digits" : " characters")};
}

// A CR is refused as well as an LF: either would end the value's line in params.in.
platform::Status set_line_value(Control& control, std::string_view value) {
  // Tested before the digits, so "1" followed by a CR in a NUMBER is reported as more than one
  // line, not as a wrong digit.
  if (value.find_first_of("\r\n") != std::string_view::npos) {
    return platform::Failure{quoted(control.label) + " takes a single line"};
  }
  if (control.kind == ControlKind::number && !is_digits(value)) {
    return platform::Failure{quoted(control.label) + " takes digits only, not " + quoted(value)};
  }
  if (platform::Status within = within_maximum(control, value.size()); !within) return within;
  // An empty value is stored as one empty line, unlike a text area, where it leaves no lines.
  control.lines = {std::string(value)};
  return {};
}

std::vector<std::string> text_area_lines(std::string_view value) {
  // CR LF must be tested first: removing only the LF would leave a CR that ends a line again, and
  // "a\r\n" would become "a" and an empty line.
  if (value.ends_with("\r\n"))
    value.remove_suffix(2);
  else if (value.ends_with('\n') || value.ends_with('\r'))
    value.remove_suffix(1);
  std::vector<std::string> lines;
  // Tested after the final line end is gone, so a value of just "\n" is no line either.
  if (value.empty()) return lines;
  std::string line;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\r' && value[i] != '\n') {
      line += value[i];
      continue;
    }
    // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line.
    if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    // A moved-from string has no specified content, so it is emptied before it is filled again.
    line.clear();
  }
  // The last line has no end left to push it in the loop. For "a\n\n" it is empty, giving "a" and
  // "".
  lines.push_back(std::move(line));
  return lines;
}

platform::Status apply_setting(protocol::Form& form, std::string_view setting,
                               std::set<const protocol::Control*>& set_areas) {
  std::vector<Target> targets = labelled(form);
  // The label ends at the first "=" that makes it a known label, so labels may hold "=".
  for (std::size_t equals = setting.find('='); equals != std::string_view::npos;
       equals = setting.find('=', equals + 1)) {
    // For "Rate=Value=3" with a label "Rate=Value", the first cut gives "Rate", which is unknown,
    // and the second gives the label and the value "3".
    std::optional<Target> target = find_target(targets, setting.substr(0, equals));
    if (!target) continue;
    std::string_view value = setting.substr(equals + 1);
    // Once a label is found its result is final: a refused value is reported and no later "=" is
    // tried.
    if (target->box >= 0) return set_box(*target->control, target->box, value);
    return set_value(*target->control, value, set_areas);
  }
  // Reached only when no cut gave a known label. The message then takes the text before the first
  // "=" as the label meant.
  std::size_t equals = setting.find('=');
  if (equals == std::string_view::npos) {
    return platform::Failure{"--set needs LABEL=VALUE, not " + quoted(setting)};
  }
  std::string_view label = setting.substr(0, equals);
  std::vector<std::string> labels;
  for (const Target& target : targets) labels.emplace_back(target_label(target));
  std::optional<std::string> nearest = platform::closest_word(label, labels);
  return platform::Failure{
      "the form has no label " + quoted(label) +
      (nearest ? "; did you mean " + quoted(*nearest) + "?" : " (see cliphost form PLUGIN)")};
}

// The result points into form.controls and is valid only while that vector keeps its size.
protocol::Control* main_field(protocol::Form& form) {
  auto first = [&form](auto picks) -> Control* {
    for (Control& control : form.controls)
      if (picks(control)) return &control;
    return nullptr;
  };
  // A text area or file is taken even when it already has a value; only the one-line fields below
  // must be empty.
  if (Control* area = first([](const Control& c) { return c.kind == ControlKind::text_area; }))
    return area;
  if (Control* file = first([](const Control& c) { return c.kind == ControlKind::file; }))
    return file;
  return first([](const Control& c) {
    return (c.kind == ControlKind::text || c.kind == ControlKind::number) && c.value().empty();
  });
}

platform::Status set_main_field(protocol::Control& control,
                                const std::vector<std::string>& values) {
  if (control.kind != ControlKind::text_area && values.size() > 1)
    return platform::Failure{quoted(control.label) + " takes one value, not " +
                             std::to_string(values.size()) + " (quote a value holding blanks)"};
  // Starts empty on each call, so the first value replaces a text area's default text and the
  // later ones add to it.
  std::set<const Control*> set_controls;
  // Stops at the first refused value; lines added by the values before it stay. With no values the
  // control is unchanged and the call succeeds.
  for (const std::string& value : values)
    if (platform::Status set = set_value(control, value, set_controls); !set) return set;
  return {};
}

bool is_template_value(std::string_view line) {
  std::size_t open = line.find("[ ");
  // The search starts at the blank of "[ ", so "[ ]" counts as a template too, while "[x]" does
  // not. Text around the brackets is allowed.
  return open != std::string_view::npos && line.find(" ]", open + 1) != std::string_view::npos;
}

bool holds_template_value(const protocol::Control& control) {
  // The lines of choices and boxes are captions, not typed values, so brackets in them mean
  // nothing here.
  bool typed = control.kind == ControlKind::text || control.kind == ControlKind::file ||
               control.kind == ControlKind::text_area;
  return typed && std::any_of(control.lines.begin(), control.lines.end(),
                              [](const std::string& line) { return is_template_value(line); });
}

std::optional<TemplateLeft> template_left(const protocol::Form& blank,
                                          const protocol::Form& filled) {
  for (std::size_t i = 0; i < filled.controls.size(); ++i) {
    const Control& control = filled.controls[i];
    // Controls are paired by position; a missing partner or one of another kind gives no hint.
    bool hinted = i < blank.controls.size() && blank.controls[i].kind == control.kind &&
                  holds_template_value(blank.controls[i]);
    // A text area with two or more lines counts as filled even if value() is empty.
    bool empty = control.value().empty() && control.lines.size() <= 1;
    // An empty control is reported only where the blank form has a hint, so other fields may stay
    // empty. The first control found ends the search.
    if (holds_template_value(control) || (hinted && empty))
      return TemplateLeft{i, "Fill in " + quoted(control.label) +
                                 ": the text in brackets only says what goes there."};
  }
  return std::nullopt;
}

std::string join_form_problems(const std::vector<std::string>& problems, std::string_view between) {
  std::string text;
  for (std::size_t i = 0; i < problems.size(); ++i) {
    if (i) text += between;
    text += problems[i];
  }
  return text;
}

std::string describe_form(const protocol::Form& form) {
  std::string text = form.title + "\n";
  for (const Control& control : form.controls) {
    std::string kind = kind_name(control.kind);
    // Pads or cuts the keyword to nine columns so that the labels line up.
    kind.resize(9, ' ');
    switch (control.kind) {
      case ControlKind::update:
        // Both lines are needed for the "from" text; with fewer, nothing follows the colon.
        text += kind + quoted(control.label) + ": " +
                (control.lines.size() > 1 ? control.lines[0] + " from " + control.lines[1] : "") +
                "\n";
        break;
      case ControlKind::text:
      case ControlKind::number:
      case ControlKind::file:
        text += kind + quoted(control.label) + " = " + quoted(control.value()) + "\n";
        break;
      case ControlKind::text_area:
        text += kind + quoted(control.label) + " =\n";
        for (const std::string& line : control.lines) text += "           " + quoted(line) + "\n";
        break;
      case ControlKind::dropdown:
      case ControlKind::radio: {
        int selected = control.selected();
        text += kind + quoted(control.label) + " = " + std::to_string(selected) + "\n";
        // Both prefixes are equally wide, so the mark does not shift the captions. An index
        // outside the list marks no choice.
        for (std::size_t i = 0; i < control.lines.size(); ++i)
          text += std::string(static_cast<int>(i) == selected ? "         * " : "           ") +
                  std::to_string(i) + " " + quoted(control.lines[i]) + "\n";
        break;
      }
      case ControlKind::checkbox:
        text += kind + quoted(control.label) + "\n";
        for (std::size_t i = 0; i < control.lines.size(); ++i) {
          // A box without a stored state is shown as off, in line with set_box, which fills
          // missing states with 0.
          bool on = i < control.numbers.size() && control.numbers[i] == 1;
          text += std::string("           [") + (on ? "x" : " ") + "] " + quoted(control.lines[i]) +
                  "\n";
        }
        break;
    }
  }
  return text;
}

}  // namespace host
