// The ID table.
#include "builders/foliopress/id_table.h"

#include "builders/foliopress/script_words.h"
#include "platform/ascii.h"

namespace foliopress {

// Stores IDs cut to id_limit and cuts the wanted ID the same way before comparing. Duplicates are
// accepted, and the search from the front lets the earliest one win.
bool IdTable::add(std::string_view id, int record_index) {
  if (entries_.size() >= max_id_count) return false;
  entries_.push_back({std::string(cut(id, id_limit)), record_index});
  return true;
}

std::optional<int> IdTable::find(std::string_view id) const {
  id = cut(id, id_limit);
  for (const Entry& entry : entries_) {
    if (platform::equal_ignoring_ascii_case(entry.id, id)) return entry.record_index;
  }
  return std::nullopt;
}

}  // namespace foliopress
