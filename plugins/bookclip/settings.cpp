// Reading the book plug-in's settings from params.in.
#include "plugins/bookclip/settings.h"

#include "plugins/bookclip/texts.h"
#include "plugins/common/kit_texts.h"
#include "plugins/common/params_reader.h"

namespace bookclip {

// Binds the fields of a default-filled Settings to the labels, radio choice and caption that
// form() shows, then fills them in a single pass over params.in.
Settings read_settings(const std::string& path) {
  Settings settings;
  plugin::ParamsReader()
      .text(book_file_label, &settings.book_file)
      .text(database_name_label, &settings.database_name)
      .choice(plugin::doc_markup_choice, &settings.output_format)
      .checkbox_by_caption(contents_caption, {&settings.contents})
      .read(path);
  return settings;
}

}  // namespace bookclip
