// The values of a posted form page put back into the plug-in's form, by the
// field names that form_view gave the controls.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "host/form_values.h"
#include "platform/result.h"
#include "protocol/form.h"

namespace cliphost::serve {

using PostedFields = std::multimap<std::string, std::string>;

// Sets every control of `form` from `fields`:
//   TEXT, FILE, NUMBER  the field's text: one line, within the maximum length
//   (bytes);
//                       NUMBER digits only
//   TEXTAREA            its lines (CR LF or LF; a final line end ends the last
//   line),
//                       within the maximum length counted without line ends
//   DROPDOWN, RADIO     the index of a choice
//   CHECKBOX            each box ticked when its field is there with "1", else
//   cleared
// The page's control count must match the form (else the form changed since the
// page was shown). A failure names the label and what is wrong; `form` is then
// partly set.
platform::Status apply_posted_values(protocol::Form& form, const PostedFields& fields);

// (A control a run cannot start with, one still holding its template value, is found by
// template_left in host/form_values.h.)

// Whether the request carries the form's controls at all (a "run as saved"
// button does not).
bool has_posted_values(const PostedFields& fields);

}  // namespace cliphost::serve
