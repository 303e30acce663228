// A folio drawn as the handheld's viewer shows it: the first screen with every object
// in its place (windows with their text, references to text resources followed, table
// cells at their tab stops; labels, check boxes, lists, rectangles and the buttons of the
// pop-ups), then each pop-up as it opens when its button is tapped, then the objects as
// a table.
#pragma once
#include <string>

#include "formats/folio_objects.h"

namespace cliphost::serve {

// The screen is 160 by 160 pixels; a line of the small font is 11 pixels high.
inline constexpr int folio_screen_size = 160;
inline constexpr int folio_line_height = 11;

// The handheld view of `folio`, as HTML.
std::string folio_html(const formats::Folio& folio);
// Its first screen alone (for the previews of a run page).
std::string folio_screen_html(const formats::Folio& folio);

}  // namespace cliphost::serve
