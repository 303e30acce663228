// Reading the stock quotes settings from params.in.
#include "plugins/tickerclip/settings.h"

#include "plugins/common/params_reader.h"

namespace tickerclip {

TickerSettings read_settings(const plugin::Workspace& workspace) {
  TickerSettings settings;
  plugin::ParamsReader reader;
  reader.text("Palm File Name", &settings.database_name)
      .text("Ticker Symbols", &settings.ticker_symbols)
      .checkbox_by_caption("Add Date to Name", {&settings.add_date, &settings.add_time})
      .choice("Pelagra", &settings.output_format);
  reader.read(workspace);
  if (settings.output_format < plugin::doc_markup_format ||
      settings.output_format > plugin::folio_format)
    settings.output_format = plugin::doc_markup_format;
  return settings;
}

}  // namespace tickerclip
