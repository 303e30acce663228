// What the user chose in the news form, with the built-in defaults.
#pragma once

#include "plugins/common/exchange_files.h"

namespace newsclip {

// Output format numbers, as the "Output Format" radio buttons select them.
enum OutputFormat : int { doc_markup_format = 0, generic_doc_format = 1 };

struct NewsSettings {
  int output_format = doc_markup_format;
  bool add_date = false;
  bool add_time = false;
  bool include_title = true;
};

// Reads params.in of the workspace; values not found keep their defaults. A radio index
// that names neither format counts as the default format.
NewsSettings read_settings(const plugin::Workspace& workspace);

}  // namespace newsclip
