// The handheld database name rule (optional date and time, cut to 31 characters) and the
// build requests (MAKEDOC or MAKEFOLIO, then DONE) that carry the name.
#pragma once
#include <string>
#include <string_view>

#include "plugins/common/output_format.h"

namespace plugin {

// Room for a handheld database name (one more byte holds its terminating zero).
inline constexpr std::size_t database_name_limit = 31;
// The locale's date and time texts are cut to this many characters.
inline constexpr std::size_t clock_text_limit = 49;

// `name`, then a blank and the locale's short date if `add_date`, then a blank and the
// locale's default time if `add_time` (from platform::local_clock()), then cut to 31.
std::string database_name(std::string_view name, bool add_date, bool add_time);
// Only the cut to 31 characters (plug-ins whose name takes no date or time).
std::string cut_database_name(std::string_view name);

// MAKEDOC file "name" [option], then DONE. Output format 0 (Pelagra markup) asks for the
// markup option, "/t", or "-t" from pagegrab's second pass; any other format for none.
// The name is written unchanged (a double quote in it is not escaped).
std::string makedoc_request(std::string_view file, std::string_view name, int output_format,
                            bool second_pass = false);
// MAKEFOLIO file "name", then DONE.
std::string makefolio_request(std::string_view file, std::string_view name);

}  // namespace plugin
