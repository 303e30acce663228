// One object of a folio script as the compiler holds it: its kind, values, lists and
// text data, starting from the defaults every object line resets it to.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "builders/foliopress/expression.h"

namespace foliopress {

inline constexpr int link_slots = 8;
inline constexpr int tab_slots = 64;
inline constexpr std::size_t text_data_limit = 31900;  // the work buffer holds 32000

// The object's strings in line order; each is stored with a NUL terminator.
struct TextData {
  std::vector<std::string> strings;
  std::size_t size = 0;  // bytes, terminators included
};

struct FolioObject {
  int kind = 0;
  bool has_id = false;  // registered under an ID in the pass that writes it
  FrameValues frame;    // X Y W H BX BY BW BH
  std::uint8_t font = 0, bfont = 0;
  std::int16_t delay = 10, cycle = 0;
  std::int16_t sx = -1, sy = -1;  // POPIMAGE only
  std::uint16_t record_or_passkey = 0;
  std::int16_t default_value = 0, max_value = 0;
  std::uint32_t style = 0;
  std::array<std::int32_t, link_slots> links;  // record indexes, -1 for none
  std::array<std::int16_t, tab_slots> tabs{};  // 64 stops at 0, not empty slots
  std::string button_text;
  TextData text;

  FolioObject() { links.fill(-1); }
  explicit FolioObject(int object_kind) : FolioObject() { kind = object_kind; }
};

// Leading link slots that hold an index; leading tab slots that hold 0 or more.
int link_count(const FolioObject& object);
int tab_count(const FolioObject& object);

}  // namespace foliopress
