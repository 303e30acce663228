// find_occurrence, find_first_listed and skip_blanks over any stream, with the marker,
// the occurrence count, the at-start flag, the window size and the starting position
// taken from the input. Each result is checked against a plain search of the bytes:
// occurrences may overlap, letters match without regard to case, and a marker longer
// than the window is never found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/ascii.h"
#include "plugins/common/scan_window.h"

namespace {

bool matches_at(std::string_view data, std::size_t at, std::string_view marker) {
  if (at + marker.size() > data.size()) return false;
  for (std::size_t i = 0; i < marker.size(); ++i)
    if (platform::to_lower_ascii(data[at + i]) != platform::to_lower_ascii(marker[i])) return false;
  return true;
}

// Offset of the `count`-th occurrence from `start`, or npos.
std::size_t expected_occurrence(std::string_view data, std::size_t start, std::string_view marker,
                                int count, int window) {
  if (marker.empty() || marker.size() > static_cast<std::size_t>(window))
    return std::string_view::npos;
  int left = count < 1 ? 1 : count;
  for (std::size_t at = start; at < data.size(); ++at)
    if (matches_at(data, at, marker) && --left == 0) return at;
  return std::string_view::npos;
}

void check(bool good) {
  if (!good) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFile scratch;
  fuzz::InputBytes input(data, size);
  std::uint8_t shape = input.take();
  int window = input.take() + 1;
  int count = static_cast<int>(input.take() % 6) - 1;  // -1 to 4
  std::size_t start_choice = input.take();
  bool at_start = (shape & 0x80) != 0;
  // The marker is a C string: it ends at its first NUL.
  std::string marker(input.take_text(shape % 16));
  marker = marker.c_str();
  std::string_view page = input.rest();
  std::size_t start = page.empty() ? 0 : start_choice % (page.size() + 1);

  std::FILE* stream = scratch.holding(page);
  std::fseek(stream, static_cast<long>(start), SEEK_SET);
  int result = plugin::find_occurrence(stream, marker.c_str(), count, at_start, window);
  std::size_t expected = expected_occurrence(page, start, marker, count, window);
  long position = std::ftell(stream);
  if (expected == std::string_view::npos) {
    check(result == -1 && position == static_cast<long>(start));
  } else {
    check(result == 0);
    check(position == static_cast<long>(at_start ? expected : expected + marker.size()));
  }

  // A table of two markers: the first searched from here, the second from the start.
  std::fseek(stream, static_cast<long>(start), SEEK_SET);
  std::string second = marker.substr(0, marker.size() / 2);
  const char* const table[] = {marker.c_str(), "first", second.c_str(), "second", nullptr};
  const char* found = plugin::find_first_listed(stream, table, window);
  if (expected_occurrence(page, start, marker, 1, window) != std::string_view::npos) {
    check(found == table[1]);
  } else if (expected_occurrence(page, 0, second, 1, window) != std::string_view::npos) {
    check(found == table[3]);
  } else {
    check(found == nullptr && std::ftell(stream) == 0);
  }

  std::fseek(stream, static_cast<long>(start), SEEK_SET);
  std::size_t other = page.find_first_not_of(std::string_view(" \t\n\r"), start);
  int blanks = plugin::skip_blanks(stream, window);
  check(blanks == (other == std::string_view::npos ? -1 : 0));
  check(std::ftell(stream) ==
        static_cast<long>(other == std::string_view::npos ? page.size() : other));
  return 0;
}
