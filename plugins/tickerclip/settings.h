// What the user chose in the stock quotes form, with the built-in defaults.
#pragma once
#include <string>

#include "plugins/common/output_format.h"
#include "protocol/exchange_files.h"

namespace tickerclip {

struct TickerSettings {
  std::string database_name = "Stock Quotes";
  std::string ticker_symbols;
  bool add_date = false;
  bool add_time = false;
  int output_format = plugin::doc_markup_format;
};

// Reads params.in of the workspace; values not found keep their defaults. A radio index
// that names none of the three formats counts as the default format.
TickerSettings read_settings(const protocol::Workspace& workspace);

}  // namespace tickerclip
