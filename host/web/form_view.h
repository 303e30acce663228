// A plug-in's form as HTML controls: one field per control, named by the control's
// place in the form ("c3"; a CHECKBOX box "c3.1"), so labels never have to be unique.
#pragma once
#include <string>

#include "protocol/form.h"

namespace host::web {

// The field name of control `index`, and of box `box` of a CHECKBOX control.
std::string field_name(std::size_t index);
std::string box_field_name(std::size_t index, std::size_t box);
// The hidden field that tells how many controls the page showed.
inline constexpr const char* controls_field = "controls";

// The controls of `form` with their current values, and the hidden count field:
//   TEXT, FILE   a text input limited to the maximum length
//   NUMBER       a text input for digits, limited to the maximum number of digits
//   TEXTAREA     a text area with its lines, limited to the maximum length
//   DROPDOWN     a select; RADIO a group of radio buttons; CHECKBOX a group of boxes
// The UPDATE block is for the host alone and shows nothing. Labels and captions are
// shown; values are escaped byte for byte, so they come back unchanged.
std::string render_form_fields(const plugin::Form& form);

}  // namespace host::web
