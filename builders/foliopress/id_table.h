// The ID table: up to 2048 IDs with the record index each was registered under, filled
// across both passes. IDs are compared without regard to case and on their first 31
// characters, so a longer ID still finds its object.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foliopress {

inline constexpr std::size_t max_id_count = 2048;

class IdTable {
 public:
  // False when the table is full; nothing is entered then.
  bool add(std::string_view id, int record_index);
  // The record index of the first entry registered under `id`.
  std::optional<int> find(std::string_view id) const;
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string id;
    int record_index;
  };
  std::vector<Entry> entries_;
};

}  // namespace foliopress
