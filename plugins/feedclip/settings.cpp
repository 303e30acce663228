// Reading the feed clipper's settings: the labels and captions of its form locate them.
#include "plugins/feedclip/settings.h"

#include <algorithm>

#include "plugins/common/kit_texts.h"
#include "plugins/common/params_reader.h"
#include "plugins/feedclip/texts.h"

namespace feedclip {
namespace {

// Turns params.in into a Settings. The reader is told first which labels to look for and where
// each value goes, and values it does not find keep their defaults; feed lines pass through a
// temporary list to be trimmed and filtered. The item count is stored as read and clamped only in
// item_limit.
std::string trimmed(const std::string& line) {
  constexpr const char* blanks = " \t\r\n";
  std::size_t first = line.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::size_t Settings::item_limit() const {
  return static_cast<std::size_t>(std::clamp(items_per_feed, 1, items_per_feed_limit));
}

Settings read_settings(const std::string& path) {
  Settings settings;
  std::vector<std::string> lines;
  plugin::ParamsReader reader;
  // The checkbox pointers follow the form's caption order, so 1, 0, 0 sets add_date alone.
  reader.text_area(&lines, feed_limit)
      .text(database_name_label, &settings.database_name)
      .number(items_per_feed_label, &settings.items_per_feed)
      .checkbox_by_caption(plugin::add_date_caption,
                           {&settings.add_date, &settings.full_articles, &settings.new_items_only})
      .choice(plugin::doc_markup_choice, &settings.output_format);
  reader.read(path);
  for (const std::string& line : lines) {
    std::string feed = trimmed(line);
    if (!feed.empty()) settings.feeds.push_back(std::move(feed));
  }
  return settings;
}

}  // namespace feedclip
