// Reading the CSV plug-in's settings from params.in.
#include "plugins/tableclip/settings.h"

#include "plugins/common/kit_texts.h"
#include "plugins/common/params_reader.h"
#include "plugins/tableclip/texts.h"

namespace tableclip {

// Starts from a default-filled Settings and hands the reader a pointer to each field, paired with
// its form label, to be filled from the file.
Settings read_settings(const std::string& path) {
  Settings settings;
  // One caption serves all six boxes, so the order of their pointers carries the meaning and must
  // stay the form's.
  plugin::ParamsReader()
      .text(location_label, &settings.location)
      .text(plugin::palm_file_name_label, &settings.name)
      .checkbox_by_caption(
          plugin::add_date_caption,
          {&settings.add_date, &settings.add_time, &settings.headers, &settings.skip_first_row,
           &settings.skip_empty_rows, &settings.edit_button})
      .number(column_width_label, &settings.maximum_column_width)
      .read(path);
  return settings;
}

}  // namespace tableclip
