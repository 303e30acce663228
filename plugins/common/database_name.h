// The handheld database name rule (optional date and time, cut to 31 characters) and the
// build request lines (MAKEDOC, MAKEFOLIO) that carry the name.
#pragma once
#include <string>
#include <string_view>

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

// Build line tails after the name.
inline constexpr const char* doc_markup_tail = "\" /t\nDONE\n";             // Pelagra markup
inline constexpr const char* doc_markup_second_pass_tail = "\" -t\nDONE\n"; // pagegrab -r1
inline constexpr const char* plain_tail = "\"\nDONE\n";  // generic doc, and MAKEFOLIO

// The tail for an output format number: 0 doc markup, anything else no option.
const char* doc_tail(int output_format, bool second_pass = false);

// command + " " + file + " \"" + name + tail, e.g.
// build_request("MAKEDOC", "clipout.tmp", "Clipped Page", doc_markup_tail)
//   == "MAKEDOC clipout.tmp \"Clipped Page\" /t\nDONE\n".
// The name is written unchanged (a double quote in it is not escaped).
std::string build_request(std::string_view command, std::string_view file,
                          std::string_view name, std::string_view tail);
// MAKEDOC with the tail for the output format.
std::string makedoc_request(std::string_view file, std::string_view name, int output_format,
                            bool second_pass = false);
// MAKEFOLIO: file, quoted name, "\nDONE\n".
std::string makefolio_request(std::string_view file, std::string_view name);

}  // namespace plugin
