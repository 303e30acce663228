// Reading the news settings from params.in.
#include "plugins/newsclip/settings.h"

#include "plugins/common/params_reader.h"

namespace newsclip {

NewsSettings read_settings(const plugin::Workspace& workspace) {
  NewsSettings settings;
  plugin::ParamsReader reader;
  // The targets follow the box order of settings_form: date, time, title. Reordering either side
  // alone would cross the options.
  reader.checkbox_by_caption("Add Date to Name",
                             {&settings.add_date, &settings.add_time, &settings.include_title})
      .choice("Pelagra", &settings.output_format);
  reader.read(workspace);
  // Must follow read(), which fills the value; an index of 7, say, becomes doc_markup_format.
  if (settings.output_format != generic_doc_format) settings.output_format = doc_markup_format;
  return settings;
}

}  // namespace newsclip
