// The user's date and time as the locale writes them (short date, default time form), and
// a millisecond sleep.
#pragma once
#include <functional>
#include <string>

namespace platform {

struct LocalClock {
  std::function<std::string()> short_date;    // e.g. "12/20/26"
  std::function<std::string()> default_time;  // e.g. "11:06:37 PM"
};

// The clock in use: the system clock in the user's locale, unless a test set another,
// or the environment variable QUORVANE_TEST_CLOCK holds "DATE|TIME" (used verbatim,
// so end-to-end tests of the built programs are deterministic).
const LocalClock& local_clock();
void set_local_clock(LocalClock clock);

// Sleeps at least this long (a signal does not cut it short).
void sleep_milliseconds(unsigned milliseconds);

}  // namespace platform
