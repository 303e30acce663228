// The fixed texts of the stock quotes plug-in: host names, menu name, about text,
// banner and settings form.
#pragma once
#include <string>

#include "plugins/common/kit_texts.h"
#include "protocol/form.h"

namespace tickerclip {

// Form labels and first choices, by which the params reader also finds the values.
inline constexpr const char* symbols_label = "Ticker Symbols";

// The quotes service the page is fetched from, and the kit maker's web server.
inline constexpr const char* quotes_host = "quotes.example.net";
using plugin::maker_host;

// "Yahoo Stocks (quotes.example.net)": menu name, and first line of the about text and form.
std::string menu_name();
std::string about_text();
std::string banner_text();
protocol::Form settings_form();

}  // namespace tickerclip
