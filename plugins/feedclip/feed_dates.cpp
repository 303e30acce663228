// Reading the two date forms of feeds, a step per field, and writing local time.
#include "plugins/feedclip/feed_dates.h"

#include <array>

#include "platform/ascii.h"

namespace feedclip {
namespace {

// Turns the date text of a feed item into a UTC moment, and a moment into local text.
// parse_feed_date tries rfc3339 first and then rfc822, each with a fresh Reader at the start of
// the text, because a failed step can leave the cursor moved. Both forms fill a Fields step by
// step and hand it to moment, which checks the ranges and takes off the zone offset. A step
// reports failure by its return value, and fields that were not read keep their zero defaults.
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct Zone {
  std::string_view name;
  int minutes;
};
// Minutes east of UTC, so the US zones are negative: EST is -300.
constexpr Zone named_zones[] = {{"UT", 0},        {"UTC", 0},       {"GMT", 0},
                                {"Z", 0},         {"EST", -5 * 60}, {"EDT", -4 * 60},
                                {"CST", -6 * 60}, {"CDT", -5 * 60}, {"MST", -7 * 60},
                                {"MDT", -6 * 60}, {"PST", -8 * 60}, {"PDT", -7 * 60}};

constexpr std::array<std::string_view, 12> month_names = {"jan", "feb", "mar", "apr", "may", "jun",
                                                          "jul", "aug", "sep", "oct", "nov", "dec"};

// A cursor over the date text.
struct Reader {
  std::string_view text;
  std::size_t at = 0;

  bool done() const { return at >= text.size(); }
  // The NUL at the end matches no digit, letter or separator, so callers can test the next
  // character without asking for the end first.
  char peek() const { return done() ? '\0' : text[at]; }
  void skip_blanks() {
    while (!done() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
      ++at;
  }
  bool take(char c) {
    if (peek() != c) return false;
    ++at;
    return true;
  }
  // Up to `most` digits, at least `least`.
  bool number(int least, int most, int& value) {
    int count = 0;
    value = 0;
    // The cap leaves further digits for the next step and keeps value small: "20025" with a cap of
    // four gives 2002 and leaves the 5.
    while (count < most && is_digit(peek())) {
      value = value * 10 + (text[at++] - '0');
      ++count;
    }
    return count >= least;
  }
  std::string_view word() {
    std::size_t start = at;
    while (!done() && is_letter(text[at])) ++at;
    // Empty, with the cursor unmoved, when no letter stands here; month_number turns that into 0
    // and zone into false.
    return text.substr(start, at - start);
  }
};

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int zone_minutes = 0;
};

std::optional<std::time_t> moment(const Fields& f) {
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 24 || f.minute > 59 ||
      f.second > 60 || f.year < 1900 || f.year > 9999)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = f.year - 1900;
  tm.tm_mon = f.month - 1;
  tm.tm_mday = f.day;
  tm.tm_hour = f.hour;
  tm.tm_min = f.minute;
  tm.tm_sec = f.second;
  std::time_t utc = ::timegm(&tm);
  // timegm has normalised tm in place, so 31 Feb 2002 comes back as 3 March and the days differ.
  // Hour 24 is exempt because it moves to the next day by right: 7 Sep 24:00 is 8 Sep 00:00.
  if (tm.tm_mday != f.day && f.hour != 24) return std::nullopt;  // "31 Feb" rolled over
  // Local time minus its offset is UTC: 02:00:01 at +0200 loses 7200 seconds and gives 00:00:01.
  return utc - static_cast<std::time_t>(f.zone_minutes) * 60;
}

// "+hhmm", "-hh:mm", "+hh".
bool numeric_zone(Reader& r, int& minutes) {
  char sign = r.peek();
  if (sign != '+' && sign != '-') return false;
  ++r.at;
  int hours = 0, rest = 0;
  if (!r.number(2, 2, hours)) return false;
  r.take(':');
  // With a least count of 0 this cannot fail, so "+02" keeps rest at 0.
  r.number(0, 2, rest);
  // The sign covers the minutes too: "-05:30" gives -(300 + 30) = -330.
  minutes = (hours * 60 + rest) * (sign == '-' ? -1 : 1);
  return true;
}

bool zone(Reader& r, int& minutes) {
  r.skip_blanks();
  if (r.done()) return true;  // no zone: UTC
  if (numeric_zone(r, minutes)) return true;
  std::string_view name = r.word();
  for (const Zone& known : named_zones)
    if (platform::equal_ignoring_ascii_case(name, known.name)) {
      minutes = known.minutes;
      return true;
    }
  minutes = 0;  // military letters and unknown names: read as UTC, as mail readers do
  return !name.empty();
}

int month_number(std::string_view name) {
  // Three letters decide, so "Sep", "Sept" and "September" all give 9. The 0 for an unknown name
  // is turned down later by the month check in moment.
  if (name.size() < 3) return 0;
  for (std::size_t i = 0; i < month_names.size(); ++i)
    if (platform::equal_ignoring_ascii_case(name.substr(0, 3), month_names[i]))
      return static_cast<int>(i) + 1;
  return 0;
}

bool clock_time(Reader& r, Fields& f) {
  if (!r.number(1, 2, f.hour) || !r.take(':') || !r.number(2, 2, f.minute)) return false;
  if (r.take(':') && !r.number(2, 2, f.second)) return false;
  return true;
}

// [day name[,]] dd mon yy[yy] hh:mm[:ss] [zone]
std::optional<std::time_t> rfc822(std::string_view text) {
  Reader r{text};
  Fields f;
  r.skip_blanks();
  if (is_letter(r.peek())) {
    // The day name is passed over without being compared with the date.
    r.word();
    r.take(',');
    r.skip_blanks();
  }
  if (!r.number(1, 2, f.day)) return std::nullopt;
  r.skip_blanks();
  r.take('-');
  f.month = month_number(r.word());
  r.take('.');
  r.skip_blanks();
  r.take('-');
  std::size_t year_start = r.at;
  if (!r.number(2, 4, f.year)) return std::nullopt;
  // The number of digits decides, not the value: "02" becomes 2002 and "99" becomes 1999, while
  // "102" stays as it is and fails the range check in moment.
  if (r.at - year_start == 2) f.year += f.year < 50 ? 2000 : 1900;
  r.skip_blanks();
  if (!r.done() && !clock_time(r, f)) return std::nullopt;
  if (!zone(r, f.zone_minutes)) return std::nullopt;
  return moment(f);
}

// yyyy-mm-dd[(T|t| )hh:mm[:ss[.fff]][Z|+hh:mm]]
std::optional<std::time_t> rfc3339(std::string_view text) {
  Reader r{text};
  Fields f;
  r.skip_blanks();
  // Exactly four digits must come first, so "07 Sep 2002" fails here at once and goes on to
  // rfc822.
  if (!r.number(4, 4, f.year) || !r.take('-') || !r.number(1, 2, f.month) || !r.take('-') ||
      !r.number(1, 2, f.day))
    return std::nullopt;
  char separator = r.peek();
  if (separator == 'T' || separator == 't' || separator == ' ') {
    ++r.at;
    if (!clock_time(r, f)) return std::nullopt;
    if (r.take('.') || r.take(','))
      while (is_digit(r.peek())) ++r.at;
    if (!r.take('Z') && !r.take('z') && !numeric_zone(r, f.zone_minutes)) {
      r.skip_blanks();
      if (!r.done() && !zone(r, f.zone_minutes)) return std::nullopt;
    }
  }
  return moment(f);
}

}  // namespace

std::optional<std::time_t> parse_feed_date(std::string_view text) {
  if (std::optional<std::time_t> found = rfc3339(text)) return found;
  return rfc822(text);
}

std::string local_date_text(std::time_t moment) {
  std::tm local{};
  // Fails when the year does not fit the tm; the text is then empty.
  if (!::localtime_r(&moment, &local)) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace feedclip
