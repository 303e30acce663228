// Reading the page clipper's settings: the labels and captions of its form locate them.
#include "plugins/pagegrab/settings.h"

#include <climits>

#include "plugins/common/kit_texts.h"
#include "plugins/common/params_reader.h"
#include "plugins/pagegrab/texts.h"

namespace pagegrab {

// Reads the form's values by first registering a destination for each one and then running the
// reader over the file. The reader is given pointers into the local settings, so read must come
// before the return. Box values go to the listed pointers by position, so both lists must keep the
// form's box order. A value that is not found keeps its default, as the first six options do with
// the older form.
Settings read_settings(const std::string& path) {
  Settings settings;
  Options& o = settings.options;
  plugin::ParamsReader reader;
  reader.text(database_name_label, &settings.database_name)
      .text_area(&settings.addresses, address_limit)
      .text(start_marker_label, &settings.start_marker)
      .choice(start_occurrence_first_choice, &settings.start_occurrence)
      .text(end_marker_label, &settings.end_marker)
      .choice(end_occurrence_first_choice, &settings.end_occurrence)
      .choice(plugin::doc_markup_choice, &settings.output_format)
      .checkbox_by_header(
          "CHECKBOX 14",
          {&o.links_from_text, &o.links_from_images, &o.skip_off_domain, &o.skip_non_html,
           &o.clip_linked_pages, &o.links_only, &o.add_date, &o.add_time, &o.include_address,
           &o.include_title, &o.include_start_tag, &o.include_end_tag, &o.convert_from_html})
      // The older form had eight boxes: the last seven options only.
      .checkbox_by_header("CHECKBOX 8",
                          {&o.add_date, &o.add_time, &o.include_address, &o.include_title,
                           &o.include_start_tag, &o.include_end_tag, &o.convert_from_html});
  reader.read(path);
  return settings;
}

// Turns a zero-based choice into a count from one: 0 gives 1 and 4 gives 5.
int occurrence_count(int occurrence) { return occurrence < INT_MAX ? occurrence + 1 : INT_MAX; }

}  // namespace pagegrab
