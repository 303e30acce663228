// What the user chose in the news form: the home page settings under this plug-in's
// names.
#pragma once

#include "plugins/common/homepage_clipper.h"

namespace newsclip {

// Output format numbers, as the "Output Format" radio buttons select them.
inline constexpr int doc_markup_format = plugin::homepage_doc_markup_format;
inline constexpr int generic_doc_format = plugin::homepage_generic_doc_format;

using NewsSettings = plugin::HomepageSettings;

// Reads params.in of the workspace; values not found keep their defaults. A radio index
// that names neither format counts as the default format.
inline NewsSettings read_settings(const plugin::Workspace& workspace) {
  return plugin::read_homepage_settings(workspace);
}

}  // namespace newsclip
