// A plug-in's form as HTML controls: one field per control, named by the
// control's place in the form ("c3"; a CHECKBOX box "c3.1"), so labels never
// have to be unique.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "host/form_values.h"
#include "protocol/form.h"

namespace cliphost::serve {

// The field name of control `index`, and of box `box` of a CHECKBOX control.
std::string field_name(std::size_t index);
std::string box_field_name(std::size_t index, std::size_t box);
// The hidden field that tells how many controls the page showed.
inline constexpr const char* controls_field = "controls";

// The file picker beside a FILE control's path field.
std::string upload_field_name(std::size_t index);

// (A template value, host/form_values.h, is shown as a hint, never as a value.)
bool has_file_control(const protocol::Form& form);

// Messages shown beside a control, by its index.
using FieldNotes = std::map<std::size_t, std::string>;

// The controls of `form` with their current values, and the hidden count field:
//   TEXT         a text input limited to the maximum length
//   FILE         the same for a path or address, and a file picker for an
//   upload NUMBER       a text input for digits, limited to the maximum number
//   of digits TEXTAREA     a text area with its lines, limited to the maximum
//   length DROPDOWN     a select; RADIO a group of radio buttons; CHECKBOX a
//   group of boxes
// The UPDATE block is for the host alone and shows nothing. Labels and captions
// are shown; values are escaped byte for byte, so they come back unchanged. A
// template value is shown as the field's placeholder, and the field is empty.
// The choices of the output format name the readers that open them. `notes` are
// shown, as faults, beside their controls. The controls come in groups (field_help.h),
// each field with its line of help; `more_options` (fields of the host's own) ends the
// Options group.
std::string render_form_fields(const protocol::Form& form, const FieldNotes& notes = {},
                               const std::string& more_options = "");

}  // namespace cliphost::serve
