// Drawing and wiping cliphost's live progress line.
#include "cliphost/progress_line.h"

#include <cstdio>
#include <string>

#include "host/printable_buffer.h"

namespace cliphost {
namespace {

std::string size_text(std::uint64_t bytes) {
  const char* const units[] = {"bytes", "KiB", "MiB", "GiB"};
  double size = static_cast<double>(bytes);
  int unit = 0;
  while (size >= 1024 && unit < 3) {
    size /= 1024;
    ++unit;
  }
  char text[32];
  if (unit == 0)
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  else
    std::snprintf(text, sizeof text, "%.1f %s", size, units[unit]);
  return text;
}

// Minutes are not folded into hours: 75 seconds give "1:15" and 3725 seconds give "62:05".
std::string elapsed_text(std::chrono::steady_clock::time_point started) {
  auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)
          .count();
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace

void ProgressLine::show(const host::RunProgress& progress) {
  clear();
  int finished = progress.fetches_done + progress.fetches_failed;
  // Failed fetches count as finished, so a failure can't leave the line standing; a total of zero
  // draws nothing either.
  if (finished >= progress.fetches_total) return;
  std::string line;
  if (progress.fetches_total == 1) {
    // The address and file come from the plug-in's script, which pages steer.
    line = host::printable("Fetching " + progress.fetch_source + " into " + progress.fetch_file);
    if (progress.bytes > 0) line += ": " + std::to_string(progress.bytes) + " bytes";
  } else {
    line = "Round " + std::to_string(progress.round + 1) + ": " + std::to_string(finished) +
           " of " + std::to_string(progress.fetches_total) + " pages, " + size_text(progress.bytes);
    // Without a known total, only the bytes received so far are shown.
    if (progress.bytes_total > 0) line += " of " + size_text(progress.bytes_total);
    line += ", " + elapsed_text(started_);
  }
  terminal_ << line << std::flush;
  drawn_ = true;
}

void ProgressLine::clear() {
  if (!drawn_) return;
  terminal_ << "\r\033[K" << std::flush;
  drawn_ = false;
}

// The buffer sets up no put area, so each character written arrives here. Only the first one after
// a draw wipes the line, because clear resets drawn_.
int ProgressLine::overflow(int character) {
  if (character == traits_type::eof()) return traits_type::not_eof(character);
  clear();
  terminal_.put(static_cast<char>(character));
  return character;
}

int ProgressLine::sync() {
  terminal_.flush();
  return 0;
}

}  // namespace cliphost
