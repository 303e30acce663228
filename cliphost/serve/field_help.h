// What the pages say beside a plug-in's fields: one line of help for each label or box
// caption the kit's plug-ins send, and the group each field is shown in. The labels
// themselves are shown as the plug-in sends them; this table only adds to them.
#pragma once
#include <string>
#include <string_view>

#include "protocol/form.h"

namespace cliphost::serve {

// The groups of a form, in the order the page shows them.
enum class FieldGroup { source, handheld, markers, options };
inline constexpr FieldGroup field_groups[] = {FieldGroup::source, FieldGroup::handheld,
                                              FieldGroup::markers, FieldGroup::options};
// "What to clip", "On the handheld", "Where each page is cut", "Options".
std::string_view group_heading(FieldGroup group);

struct FieldHelp {
  std::string_view label;  // a control's label or a box's caption, byte for byte
  FieldGroup group;
  std::string_view help;       // one line
  bool database_name = false;  // the field names the database written
};

// The help for `label`, or nothing for a label the table does not know (it is shown
// under Options without help).
const FieldHelp* field_help(std::string_view label);

// The group a control is shown in.
FieldGroup group_of(const protocol::Control& control);

// The value of the form's database name field ("File Name on Palm", "Palm File Name"),
// or empty when it has none.
std::string database_name(const protocol::Form& form);

}  // namespace cliphost::serve
