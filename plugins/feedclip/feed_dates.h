// Item dates as feeds write them (RFC 822 in RSS, RFC 3339 in Atom and Dublin Core) and
// as the doc shows them (local time).
#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace feedclip {

// The moment a date text names, either form tried; none for a text that is neither or
// names no real day and time. A missing zone is UTC; a two-digit year below 50 is 20xx.
// RFC 822: "Sat, 07 Sep 2002 00:00:01 GMT" (day name optional, seconds optional, zones
// UT, GMT, Z, the US zones or +hhmm). RFC 3339: "2002-09-07T00:00:01.5+02:00" (a blank
// for the T, a date alone).
std::optional<std::time_t> parse_feed_date(std::string_view text);

// The moment in local time as "YYYY-MM-DD HH:MM".
std::string local_date_text(std::time_t moment);

}  // namespace feedclip
