// Folio record encoding, big-endian throughout.
#include "builders/foliopress/record_writer.h"

#include <string_view>

#include "formats/big_endian.h"
#include "formats/folio_tables.h"

namespace foliopress {
namespace {

// Turns one FolioObject into record bytes: a TRES or IHDR chunk chosen by kind, then TOFF and TDAT
// with its strings. Bytes are only appended, so the order of the calls is the layout. Each chunk's
// length is worked out before its contents are written, so a new field must change both.
constexpr std::size_t button_text_field = 32;

void add_u16(std::string& out, std::uint16_t value) {
  char bytes[2];
  formats::store_u16_be(bytes, value);
  out.append(bytes, 2);
}

void add_u32(std::string& out, std::uint32_t value) {
  char bytes[4];
  formats::store_u32_be(bytes, value);
  out.append(bytes, 4);
}

// The length counts only the bytes after this 8-byte head.
void add_chunk_head(std::string& out, std::string_view tag, std::uint32_t length) {
  out += tag;
  add_u32(out, length);
}

bool kind_accepts_tabs(int kind) { return formats::kind_accepts_field(kind, formats::field_tabs); }

// Tab steps over the slots: the first value, then each value minus the one before.
std::array<std::int16_t, tab_slots> tab_steps(const FolioObject& object) {
  std::array<std::int16_t, tab_slots> steps{};
  for (int i = 0; i < tab_slots; ++i) {
    // Stops at 10, 30 and 45 become steps 10, 20 and 15.
    int before = i == 0 ? 0 : object.tabs[i - 1];
    steps[i] = static_cast<std::int16_t>(object.tabs[i] - before);
  }
  return steps;
}

void add_tab_block(std::string& out, const FolioObject& object, int tabs,
                   const std::array<std::int16_t, tab_slots>& steps) {
  // Both paths write eight slots, which keeps the later fields at fixed offsets. A kind without
  // tabs still counts 64 default stops, so it falls through to sx and sy or to -1.
  if (kind_accepts_tabs(object.kind) || (tabs >= 1 && tabs <= 8)) {
    for (int i = 0; i < 8; ++i) add_u16(out, static_cast<std::uint16_t>(steps[i]));
    return;
  }
  bool own_values = object.kind == formats::popimage_kind;
  add_u16(out, static_cast<std::uint16_t>(own_values ? object.sx : -1));
  add_u16(out, static_cast<std::uint16_t>(own_values ? object.sy : -1));
  for (int i = 0; i < 6; ++i) add_u16(out, 0xFFFF);
}

void add_ihdr(std::string& out, const FolioObject& object, std::uint8_t version) {
  int tabs = tab_count(object);
  std::array<std::int16_t, tab_slots> steps = tab_steps(object);
  // Up to eight stops fit the fixed block; beyond that they are listed at the end, two bytes each,
  // so 64 stops add 128. This condition must match the one that writes the list.
  std::size_t length = ihdr_base_length + (tabs > 8 ? 2 * tabs : 0);
  add_chunk_head(out, "IHDR", static_cast<std::uint32_t>(length));
  out += static_cast<char>(version);
  out += '\0';
  add_u16(out, static_cast<std::uint16_t>(object.kind));
  add_u16(out, object.has_id ? 0 : 0xFFFF);
  const FrameValues& f = object.frame;
  for (std::int16_t value : {f.x, f.y, f.w, f.h}) add_u16(out, static_cast<std::uint16_t>(value));
  out += static_cast<char>(object.bfont);
  out += static_cast<char>(object.font);
  add_u16(out, static_cast<std::uint16_t>(link_count(object)));
  // An empty slot's -1 is cut to 0xFFFF.
  for (std::int32_t link : object.links) add_u16(out, static_cast<std::uint16_t>(link));
  add_u16(out, static_cast<std::uint16_t>(tabs));
  add_tab_block(out, object, tabs, steps);
  add_u16(out, static_cast<std::uint16_t>(object.delay));
  add_u16(out, static_cast<std::uint16_t>(object.cycle));
  add_u16(out, static_cast<std::uint16_t>(object.text.strings.size()));
  add_u32(out, object.style);
  for (std::int16_t value : {f.bx, f.by, f.bw, f.bh})
    add_u16(out, static_cast<std::uint16_t>(value));
  // At most 31 characters are kept, so the 32-byte field ends in at least one NUL.
  std::string button = object.button_text.substr(0, button_text_field - 1);
  button.resize(button_text_field, '\0');
  out += button;
  add_u16(out, object.record_or_passkey);
  add_u16(out, 0);
  add_u16(out, static_cast<std::uint16_t>(object.default_value));
  add_u16(out, static_cast<std::uint16_t>(object.max_value));
  if (tabs > 8) {
    // The list starts again from the first step and does not continue from the eight-slot block.
    for (int i = 0; i < tabs; ++i) add_u16(out, static_cast<std::uint16_t>(steps[i]));
  }
}

void add_tres(std::string& out, const FolioObject& object, std::uint8_t version) {
  add_chunk_head(out, "TRES", 4);
  out += static_cast<char>(version);
  out += '\0';
  add_u16(out, static_cast<std::uint16_t>(object.kind));
}

// Offsets count from the start of the TDAT data: "ab" and "c" lie at 0 and 3, and their 5 bytes
// are padded to 6, which the chunk length includes. Sizes within text_data_limit keep the offsets
// inside 16 bits.
void add_texts(std::string& out, const TextData& text) {
  add_chunk_head(out, "TOFF", static_cast<std::uint32_t>(2 * text.strings.size()));
  std::size_t offset = 0;
  for (const std::string& string : text.strings) {
    add_u16(out, static_cast<std::uint16_t>(offset));
    offset += string.size() + 1;
  }
  std::size_t padded = offset + (offset & 1);
  add_chunk_head(out, "TDAT", static_cast<std::uint32_t>(padded));
  for (const std::string& string : text.strings) {
    out += string;
    out += '\0';
  }
  if (padded != offset) out += '\0';  // the pad byte
}

}  // namespace

// Counting ends at the first -1, so a link behind a gap is stored in its slot but not counted.
int link_count(const FolioObject& object) {
  int count = 0;
  while (count < link_slots && object.links[count] != -1) ++count;
  return count;
}

// 0 is a stop, so an object with untouched tabs counts 64; the first negative value ends the
// count.
int tab_count(const FolioObject& object) {
  int count = 0;
  while (count < tab_slots && object.tabs[count] >= 0) ++count;
  return count;
}

std::string encode_record(const FolioObject& object, std::uint8_t format_version) {
  std::string out;
  if (object.kind == formats::tres_kind) {
    add_tres(out, object, format_version);
  } else {
    add_ihdr(out, object, format_version);
  }
  add_texts(out, object.text);
  return out;
}

}  // namespace foliopress
