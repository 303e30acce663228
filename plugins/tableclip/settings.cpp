// Reading the CSV plug-in's settings from params.in.
#include "plugins/tableclip/settings.h"

#include "plugins/common/params_reader.h"

namespace tableclip {

Settings read_settings(const std::string& path) {
  Settings settings;
  plugin::ParamsReader()
      .text("CSV File Location (or URL)", &settings.location)
      .text("Palm File Name", &settings.name)
      .checkbox_by_caption("Add Date to Name",
                           {&settings.add_date, &settings.add_time, &settings.headers,
                            &settings.skip_first_row, &settings.skip_empty_rows,
                            &settings.edit_button})
      .number("Maximum Column Width", &settings.maximum_column_width)
      .read(path);
  return settings;
}

}  // namespace tableclip
