// Locale date and time through strftime %x and %X; the sleep through nanosleep.
#include "platform/clock.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace platform {
namespace {

std::string format_now(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

LocalClock clock_from_environment() {
  const char* fixed = std::getenv("QUORVANE_TEST_CLOCK");
  if (fixed) {
    std::string value = fixed;
    std::size_t bar = value.find('|');
    std::string date = value.substr(0, bar);
    std::string time = bar == std::string::npos ? "" : value.substr(bar + 1);
    return {[date] { return date; }, [time] { return time; }};
  }
  // The user's locale is taken once, when the system clock is first asked for.
  std::setlocale(LC_ALL, "");
  return {[] { return format_now("%x"); }, [] { return format_now("%X"); }};
}

std::optional<LocalClock>& clock_in_use() {
  static std::optional<LocalClock> clock;
  return clock;
}

}  // namespace

const LocalClock& local_clock() {
  auto& clock = clock_in_use();
  if (!clock) clock = clock_from_environment();
  return *clock;
}

void set_local_clock(LocalClock clock) { clock_in_use() = std::move(clock); }

void sleep_milliseconds(unsigned milliseconds) {
  timespec wait{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
