// Locale date and time through strftime %x and %X.
#include "platform/clock.h"

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace platform {
namespace {

std::string format_now(const char* format) {
  std::setlocale(LC_ALL, "");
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

}  // namespace platform
