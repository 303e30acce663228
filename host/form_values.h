// The user's values put into a plug-in's form (--set "LABEL=VALUE"), and the form as a
// person reads it.
#pragma once
#include <set>
#include <string>
#include <string_view>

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
// False, with `problem` naming the label or value that is wrong. `set_areas` remembers
// the text areas already set in this run.
bool apply_setting(plugin::Form& form, std::string_view setting,
                   std::set<const plugin::Control*>& set_areas, std::string& problem);

// Each control on a line of its own: kind, label and value; choices and boxes below it.
std::string describe_form(const plugin::Form& form);

}  // namespace host
