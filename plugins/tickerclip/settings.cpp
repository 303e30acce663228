// Reading the stock quotes settings from params.in.
#include "plugins/tickerclip/settings.h"

#include "plugins/common/kit_texts.h"
#include "plugins/common/params_reader.h"
#include "plugins/tickerclip/texts.h"

namespace tickerclip {

// Binds form labels to the fields of a TickerSettings, then fills them with one read of params.in.
// The reader is given pointers into the local settings, so the bindings must come before read.
TickerSettings read_settings(const protocol::Workspace& workspace) {
  TickerSettings settings;
  plugin::ParamsReader reader;
  reader.text(plugin::palm_file_name_label, &settings.database_name)
      .text(symbols_label, &settings.ticker_symbols)
      .checkbox_by_caption(plugin::add_date_caption, {&settings.add_date, &settings.add_time})
      .choice(plugin::doc_markup_choice, &settings.output_format);
  reader.read(workspace);
  // An index out of range falls back to doc markup, not to the nearest format.
  if (settings.output_format < plugin::doc_markup_format ||
      settings.output_format > plugin::folio_format)
    settings.output_format = plugin::doc_markup_format;
  return settings;
}

}  // namespace tickerclip
