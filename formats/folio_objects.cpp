// Reading a folio's records: each TRES or IHDR chunk, its TOFF offsets and TDAT strings.
#include "formats/folio_objects.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "formats/big_endian.h"
#include "formats/folio_tables.h"
#include "formats/shown_text.h"

namespace formats {
namespace {

// Turns each record of a folio into one FolioObject, kept in record order because links and
// references are record indexes. The first four bytes choose the path: TRES and IHDR records are
// read as three chunks in a fixed order (head, TOFF, TDAT), and other records are noted by size
// alone. The head fills the object's fields, then the TOFF offsets pick the strings out of TDAT.
// The functions after read_folio work only on the finished objects, and following a reference also
// needs the whole folio.
constexpr std::size_t ihdr_base_length = 110;
constexpr int link_slot_count = 8;
// Marks a string that is a reference but whose number does not fit. It differs from nullopt, which
// means the string is ordinary text and is shown as it stands.
constexpr std::size_t no_record = std::numeric_limits<std::size_t>::max();

// The tag is a copy, but the data is a view into the record, so the record's bytes must outlive
// the chunk.
struct Chunk {
  std::string tag;
  std::string_view data;
};

// A chunk tag for a message: as it is when printable, else quoted with its bytes escaped.
std::string shown_tag(const std::string& tag) {
  for (unsigned char c : tag)
    if (c < 32 || c > 126) return quoted(tag);
  return tag;
}

// Chunks of one record, each a 4-character tag, a 32-bit length and its data.
class ChunkReader {
 public:
  explicit ChunkReader(std::string_view record) : record_(record) {}
  platform::Result<Chunk> next() {
    // position_ never exceeds the record's size, so the subtraction cannot wrap. The 8 bytes are
    // the tag and the length.
    if (record_.size() - position_ < 8)
      return platform::Failure{"a chunk header runs past the end of the record"};
    Chunk chunk;
    chunk.tag = std::string(record_.substr(position_, 4));
    std::uint32_t length = load_u32_be(record_.data() + position_ + 4);
    position_ += 8;
    // Compared with what is left instead of adding length to position_, a sum that could overflow.
    // A record of just "TRES" and length 64 has 0 bytes left here and fails.
    if (length > record_.size() - position_)
      return platform::Failure{"chunk " + shown_tag(chunk.tag) + " of length " +
                               std::to_string(length) + " runs past the end of the record"};
    chunk.data = record_.substr(position_, length);
    position_ += length;
    return chunk;
  }

 private:
  std::string_view record_;
  std::size_t position_ = 0;
};

// Reads two bytes, high byte first, as a signed value: FF FF gives -1. Neither this nor the two
// readers below check the range, so the caller must have checked the chunk's size.
std::int16_t s16(std::string_view data, std::size_t offset) {
  return static_cast<std::int16_t>(load_u16_be(data.data() + offset));
}
std::uint16_t u16(std::string_view data, std::size_t offset) {
  return load_u16_be(data.data() + offset);
}
int byte_at(std::string_view data, std::size_t offset) {
  // Goes through unsigned char so that a byte of 0x80 or more does not come out negative where
  // char is signed.
  return static_cast<unsigned char>(data[offset]);
}

// "!@12\rmore" gives 12, as the parse stops at the first character that is not a digit. "!@x" and
// a bare "!@" are ordinary text.
std::optional<std::size_t> reference_index(std::string_view text) {
  if (text.substr(0, 2) != "!@" || text.size() < 3 || text[2] < '0' || text[2] > '9')
    return std::nullopt;
  std::size_t index = 0;
  auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), index);
  return error == std::errc() ? index : no_record;
}

// Each two-byte TOFF entry is the offset in TDAT of a NUL-terminated string. With TDAT
// "Symbol\0Price\0", the offsets 0 and 7 give "Symbol" and "Price". An odd last byte in TOFF is
// ignored, and an empty TOFF gives no strings.
platform::Status read_strings(const Chunk& offsets, const Chunk& data, FolioObject& object) {
  if (offsets.tag != "TOFF" || data.tag != "TDAT")
    return platform::Failure{"expected TOFF and TDAT chunks, found " + shown_tag(offsets.tag) +
                             " and " + shown_tag(data.tag)};
  for (std::size_t at = 0; at + 2 <= offsets.data.size(); at += 2) {
    std::size_t start = u16(offsets.data, at);
    // A start beyond the chunk makes find return npos, so searching before the range test reads
    // nothing out of bounds.
    std::size_t end = data.data.find('\0', start);
    if (start >= data.data.size() || end == std::string_view::npos)
      return platform::Failure{"string " + std::to_string(at / 2) + " at offset " +
                               std::to_string(start) + " runs past the TDAT chunk"};
    std::string_view text = data.data.substr(start, end - start);
    object.strings.push_back({std::string(text), reference_index(text)});
  }
  return {};
}

// The caller must have checked for at least 110 bytes: the last fixed field is read at 108 and
// 109.
void read_object_header(std::string_view ihdr, FolioObject& object) {
  object.version = byte_at(ihdr, 0);
  object.kind = u16(ihdr, 2);
  // Inverted in the record: a zero word means registered.
  object.registered = u16(ihdr, 4) == 0;
  object.x = s16(ihdr, 6);
  object.y = s16(ihdr, 8);
  object.w = s16(ihdr, 10);
  object.h = s16(ihdr, 12);
  object.bfont = byte_at(ihdr, 14);
  object.font = byte_at(ihdr, 15);
  int link_count = u16(ihdr, 16);
  // The slots take bytes 18 to 33. A count above 8 would otherwise read on into the tab count at
  // 34 and the tab block.
  for (int slot = 0; slot < link_slot_count && slot < link_count; ++slot)
    object.links.push_back(u16(ihdr, 18 + 2 * slot));
  object.tab_count = u16(ihdr, 34);
  for (std::size_t slot = 0; slot < object.tab_block.size(); ++slot)
    object.tab_block[slot] = s16(ihdr, 36 + 2 * slot);
  // Whatever follows the fixed 110 bytes is tab steps, so a chunk of 114 bytes carries two.
  for (std::size_t at = ihdr_base_length; at + 2 <= ihdr.size(); at += 2)
    object.tab_steps.push_back(s16(ihdr, at));
  object.delay = s16(ihdr, 52);
  object.cycle = s16(ihdr, 54);
  object.style = load_u32_be(ihdr.data() + 58);
  object.bx = s16(ihdr, 62);
  object.by = s16(ihdr, 64);
  object.bw = s16(ihdr, 66);
  object.bh = s16(ihdr, 68);
  std::string_view button = ihdr.substr(70, 32);
  // Without a NUL, find returns npos and all 32 bytes become the text.
  object.button_text = std::string(button.substr(0, button.find('\0')));
  object.record_or_passkey = u16(ihdr, 102);
  object.default_value = s16(ihdr, 106);
  object.max_value = s16(ihdr, 108);
}

platform::Result<FolioObject> read_record(std::string_view record) {
  ChunkReader chunks(record);
  platform::Result<Chunk> head = chunks.next();
  if (!head) return platform::Failure{head.message()};
  FolioObject object;
  if (head->tag == "TRES") {
    if (head->data.size() < 4) return platform::Failure{"TRES chunk shorter than 4 bytes"};
    object.layout = FolioLayout::text_resource;
    object.version = byte_at(head->data, 0);
    object.kind = u16(head->data, 2);
  } else if (head->tag == "IHDR") {
    // read_object_header reads at fixed offsets without checks of its own, so short chunks must be
    // refused here.
    if (head->data.size() < ihdr_base_length)
      return platform::Failure{"IHDR chunk of " + std::to_string(head->data.size()) +
                               " bytes, shorter than 110"};
    read_object_header(head->data, object);
  } else {
    return platform::Failure{"unknown chunk " + quoted(head->tag) + " (an image record?)"};
  }
  // The order is fixed: TOFF, then TDAT. read_strings checks the tags, and anything after the
  // third chunk is not read.
  platform::Result<Chunk> offsets = chunks.next();
  if (!offsets) return platform::Failure{offsets.message()};
  platform::Result<Chunk> data = chunks.next();
  if (!data) return platform::Failure{data.message()};
  platform::Status strings = read_strings(*offsets, *data, object);
  if (!strings) return platform::Failure{strings.message()};
  return object;
}

// Text resources also carry a kind number, so the layout is tested first. The range test must come
// before the table is indexed, as the number comes straight from the record.
bool kind_is(const FolioObject& object, std::initializer_list<std::string_view> keywords) {
  if (object.layout != FolioLayout::object || object.kind < 0 || object.kind >= kind_count)
    return false;
  for (std::string_view keyword : keywords)
    if (kinds[object.kind].keyword == keyword) return true;
  return false;
}

}  // namespace

platform::Result<Folio> read_folio(const Database& database) {
  if (database.type != "Info")
    return platform::Failure{"not a folio database (type " + quoted(database.type) + ")"};
  Folio folio;
  folio.name = database.name;
  for (std::size_t index = 0; index < database.records.size(); ++index) {
    std::string_view bytes = database.record(index);
    bool is_folio =
        bytes.size() >= 4 && (bytes.substr(0, 4) == "TRES" || bytes.substr(0, 4) == "IHDR");
    if (!is_folio) {
      // Records after the folio's own are an imported image database, copied unchanged.
      FolioObject object;
      object.layout = FolioLayout::image_data;
      object.size = bytes.size();
      // Still takes a place in the list, so the indexes of the list and the database stay equal.
      folio.records.push_back(std::move(object));
      continue;
    }
    platform::Result<FolioObject> object = read_record(bytes);
    if (!object)
      return platform::Failure{"record " + std::to_string(index) + ": " + object.message()};
    folio.records.push_back(std::move(*object));
  }
  return folio;
}

std::string kind_name(const FolioObject& object) {
  // Tested before the number, because image data keeps kind -1 and would otherwise read "kind -1".
  if (object.layout == FolioLayout::image_data) return "image data";
  if (object.kind >= 0 && object.kind < kind_count) return std::string(kinds[object.kind].keyword);
  return "kind " + std::to_string(object.kind);
}

// References are followed one level only: a resource's strings are added as stored, so resources
// naming each other cannot cause a loop.
std::vector<std::string> shown_lines(const Folio& folio, const FolioObject& object) {
  std::vector<std::string> lines;
  for (const FolioString& string : object.strings) {
    if (!string.reference) {
      lines.push_back(string.text);
      continue;
    }
    std::size_t index = *string.reference;
    // The bounds test also turns away no_record, which is larger than any list.
    if (index < folio.records.size() && folio.records[index].layout == FolioLayout::text_resource)
      for (const FolioString& line : folio.records[index].strings) lines.push_back(line.text);
    // The text after "!@" and the index, when there is some.
    std::size_t rest = string.text.find_first_not_of("0123456789", 2);
    if (rest == std::string::npos) continue;
    // In "!@0\rmore" the search stops at 3, the '\r', and the line becomes "more". If nothing
    // follows the '\r', an empty line is added.
    if (string.text[rest] == '\r') ++rest;  // the line break that joined it
    lines.push_back(string.text.substr(rest));
  }
  return lines;
}

// Up to 8 tabs are taken from tab_block, more than 8 from tab_steps, never from both. Steps 37 and
// 45 give stops 37 and 82; a step of 0 between them would change nothing.
std::vector<int> tab_stops(const FolioObject& object) {
  std::vector<int> stops;
  if (object.layout != FolioLayout::object || object.tab_count <= 0) return stops;
  std::size_t count = static_cast<std::size_t>(object.tab_count);
  bool in_block = count <= object.tab_block.size();
  int stop = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!in_block && i >= object.tab_steps.size()) break;  // a damaged count
    int step = in_block ? object.tab_block[i] : object.tab_steps[i];
    if (step <= 0) continue;  // a stop no right of the one before is one a tab never reaches
    stop += step;
    stops.push_back(stop);
  }
  return stops;
}

bool has_button(const FolioObject& object) {
  return kind_is(object, {"POPLIST", "POPWINDOW", "POPEDIT", "POPIMAGE", "GOTO"});
}

bool is_list(const FolioObject& object) {
  return kind_is(object, {"LIST", "POPLIST", "CHECKLIST", "OUTLINE"});
}

}  // namespace formats
