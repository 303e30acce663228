// Folio databases: each record's TRES or IHDR chunk, its TOFF offsets and TDAT strings.
#include "tools/pdbdump/views.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "formats/folio_tables.h"
#include "formats/big_endian.h"

namespace pdbdump {
namespace {

// Turns a folio database into a report tree with one node for each database record, in order.
// folio_view() checks the database type, lists records without a TRES or IHDR tag as image data
// and passes the rest to read_folio_record(), which takes three chunks in turn: the head with the
// settings, the TOFF offsets, and the TDAT bytes those offsets point into. A fault travels back as
// a false return with its text in `fault`; folio_view() puts the record number in front and stops,
// so one faulty record ends the whole view.
constexpr std::size_t ihdr_base_length = 110;
constexpr int tab_block_slots = 8;
// Both slot counts fit the IHDR layout: eight 2-byte links from offset 18 end at 34, where the tab
// count lies, and eight tab slots from 36 end at 52, where DELAY lies. A larger count would read
// into the next field.
constexpr int link_slot_count = 8;

// `tag` is a copy, but `data` points into the database's record, so a Chunk must not outlive the
// database.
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
  bool next(Chunk& chunk, std::string& fault) {
    // position_ never passes the record's size, so the subtraction cannot wrap. A record that
    // simply ends here is a fault too, because the caller asks for a fixed number of chunks and
    // does not loop to the end.
    if (record_.size() - position_ < 8) {
      fault = "a chunk header runs past the end of the record";
      return false;
    }
    chunk.tag = std::string(record_.substr(position_, 4));
    std::uint32_t length = formats::load_u32_be(record_.data() + position_ + 4);
    position_ += 8;
    // The length is compared with what is left, not added to position_, where a huge value could
    // wrap a 32-bit size_t. With 12 bytes left a length of 12 passes and 13 is a fault. After a
    // fault position_ already lies past the header, so the reader must not be used further.
    if (length > record_.size() - position_) {
      fault = "chunk " + shown_tag(chunk.tag) + " of length " + std::to_string(length) + " runs past the end of the record";
      return false;
    }
    chunk.data = record_.substr(position_, length);
    position_ += length;
    return true;
  }

 private:
  std::string_view record_;
  std::size_t position_ = 0;
};

// Reads a signed big-endian value: FF FF gives -1, where u16() gives 65535. Neither checks the
// offset; the callers have to make sure two bytes are there.
std::int64_t s16(std::string_view data, std::size_t offset) {
  return static_cast<std::int16_t>(formats::load_u16_be(data.data() + offset));
}
std::int64_t u16(std::string_view data, std::size_t offset) { return formats::load_u16_be(data.data() + offset); }

std::string kind_name(int kind) {
  if (kind >= 0 && kind < formats::kind_count) return std::string(formats::kinds[kind].keyword);
  return "kind " + std::to_string(kind);
}

// What record `index` is, for naming what a link or "!@n" reference points at.
std::string record_name(const Database& database, std::size_t index) {
  std::string name = "record " + std::to_string(index);
  if (index >= database.records.size()) return name + " (missing)";
  std::string_view record = database.record(index);
  // The kind lies at bytes 2 and 3 of the chunk data in both TRES and IHDR; after the 8-byte chunk
  // header that is offset 10 of the record, hence the minimum of 12 bytes.
  bool is_folio = record.size() >= 12 && (record.substr(0, 4) == "TRES" || record.substr(0, 4) == "IHDR");
  return name + " (" + (is_folio ? kind_name(static_cast<int>(u16(record, 10))) : "image data") + ")";
}

// The record index of a string that is a reference: "!@" and at least one digit (a text
// continued after it may follow). Past the largest index it names no record at all.
std::optional<std::size_t> reference_index(std::string_view text) {
  if (text.substr(0, 2) != "!@" || text.size() < 3 || text[2] < '0' || text[2] > '9') return std::nullopt;
  std::size_t index = 0;
  // from_chars stops at the first non-digit, so "!@12 more" gives 12. As a digit is known to come
  // first, the one error left is a number too large for size_t.
  auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), index);
  return error == std::errc() ? index : std::numeric_limits<std::size_t>::max();
}

Node style_names(std::uint32_t bits) {
  Node names = Node::list();
  // Names run from the lowest bit up: 0x5 lists the tags of bits 0 and 2. A set bit beyond the tag
  // table is listed by its number, so none goes unshown.
  for (int bit = 0; bit < 32; ++bit) {
    if (!((bits >> bit) & 1)) continue;
    names.push(Node::of_text(bit < formats::style_tag_count ? std::string(formats::style_tags[bit])
                                                               : "bit " + std::to_string(bit)));
  }
  return names;
}

bool read_strings(const Database& database, const Chunk& offsets, const Chunk& data, Node& record, std::string& fault) {
  if (offsets.tag != "TOFF" || data.tag != "TDAT") {
    fault = "expected TOFF and TDAT chunks, found " + shown_tag(offsets.tag) + " and " + shown_tag(data.tag);
    return false;
  }
  Node& strings = record.add("strings", Node::list());
  // An odd last byte of TOFF is ignored, as it cannot form a 2-byte offset.
  for (std::size_t at = 0; at + 2 <= offsets.data.size(); at += 2) {
    std::size_t start = u16(offsets.data, at);
    // A start past the end makes find() return npos, so the check below covers it before substr()
    // runs. With TDAT "ab\0c\0", offsets 0 and 3 give "ab" and "c", while offset 5 is a fault, as
    // is a string with no closing zero.
    std::size_t end = data.data.find('\0', start);
    if (start >= data.data.size() || end == std::string_view::npos) {
      fault = "string " + std::to_string(at / 2) + " at offset " + std::to_string(start) + " runs past the TDAT chunk";
      return false;
    }
    std::string_view text = data.data.substr(start, end - start);
    if (std::optional<std::size_t> target = reference_index(text)) {
      Node& reference = strings.push(Node::record());
      reference.add("reference", Node::of_bytes(text));
      // The overflow value is caught before record_name(), which would otherwise print it as if it
      // were a real record number.
      reference.add("names", *target == std::numeric_limits<std::size_t>::max() ? std::string("no record")
                                                                                 : record_name(database, *target));
    } else {
      strings.push(Node::of_bytes(text));
    }
  }
  return true;
}

// Needs at least 110 bytes, which read_folio_record() checks first: the last fixed field, MAXVAL,
// fills bytes 108 and 109, and nothing here tests the size again for the fixed fields.
void read_object_header(std::string_view ihdr, Node& record) {
  int kind = static_cast<int>(u16(ihdr, 2));
  record.add("kind", kind_name(kind));
  record.add("version", static_cast<std::int64_t>(static_cast<unsigned char>(ihdr[0])));
  // Zero is the value shown as registered; any other is shown as none.
  record.add("ID", u16(ihdr, 4) == 0 ? "registered" : "none");
  Node& geometry = record.add("geometry", Node::record());
  // The first pair has to spell out std::pair, since the element type is deduced from it and the
  // bare braces after it follow suit.
  for (auto [name, offset] : {std::pair{"X", 6}, {"Y", 8}, {"W", 10}, {"H", 12}, {"BX", 62}, {"BY", 64}, {"BW", 66},
                              {"BH", 68}})
    geometry.add(name, s16(ihdr, offset));
  Node& fonts = record.add("fonts", Node::record());
  fonts.add("BFONT", static_cast<std::int64_t>(static_cast<unsigned char>(ihdr[14])));
  fonts.add("FONT", static_cast<std::int64_t>(static_cast<unsigned char>(ihdr[15])));
  int link_count = static_cast<int>(u16(ihdr, 16));
  Node& links = record.add("links", Node::list());
  // The stored count can be as high as 65535, so the slot limit also bounds the loop. A count of 3
  // reads offsets 18, 20 and 22.
  for (int slot = 0; slot < link_slot_count && slot < link_count; ++slot) links.push(Node::of_number(u16(ihdr, 18 + 2 * slot)));
  std::int64_t tab_count = u16(ihdr, 34);
  record.add("tab count", tab_count);
  Node& block = record.add("tab block", Node::list());
  // All eight slots are listed whatever the tab count says, so unused ones show up too.
  for (int slot = 0; slot < tab_block_slots; ++slot) block.push(Node::of_number(s16(ihdr, 36 + 2 * slot)));
  // Whatever follows the fixed 110 bytes is read as 2-byte steps: a chunk of 116 bytes gives
  // three, at 110, 112 and 114.
  if (ihdr.size() > ihdr_base_length) {
    Node& steps = record.add("tab steps", Node::list());
    for (std::size_t at = ihdr_base_length; at + 2 <= ihdr.size(); at += 2) steps.push(Node::of_number(s16(ihdr, at)));
  }
  Node& values = record.add("values", Node::record());
  values.add("DELAY", s16(ihdr, 52));
  values.add("CYCLE", s16(ihdr, 54));
  values.add("record or passkey", u16(ihdr, 102));
  values.add("DEFAULT", s16(ihdr, 106));
  values.add("MAXVAL", s16(ihdr, 108));
  std::uint32_t style = formats::load_u32_be(ihdr.data() + 58);
  record.add("style bits", static_cast<std::int64_t>(style));
  record.add("style", style_names(style));
  // The button text has 32 bytes, 70 to 101. A zero ends it early; without one find() returns npos
  // and all 32 are taken.
  std::string_view button = ihdr.substr(70, 32);
  record.add("button text", Node::of_bytes(button.substr(0, button.find('\0'))));
}

bool read_folio_record(const Database& database, std::size_t index, Node& record, std::string& fault) {
  ChunkReader chunks(database.record(index));
  Chunk head, offsets, data;
  if (!chunks.next(head, fault)) return false;
  if (head.tag == "TRES") {
    // Four bytes cover the version at 0 and the kind at 2 and 3, the parts of TRES that are read.
    if (head.data.size() < 4) {
      fault = "TRES chunk shorter than 4 bytes";
      return false;
    }
    record.add("kind", kind_name(static_cast<int>(u16(head.data, 2))));
    record.add("version", static_cast<std::int64_t>(static_cast<unsigned char>(head.data[0])));
  } else if (head.tag == "IHDR") {
    if (head.data.size() < ihdr_base_length) {
      fault = "IHDR chunk of " + std::to_string(head.data.size()) + " bytes, shorter than 110";
      return false;
    }
    read_object_header(head.data, record);
  } else {
    fault = "unknown chunk " + quoted(head.tag) + " (an image record?)";
    return false;
  }
  // Order matters, as chunks are taken by position and read_strings() checks the tags afterwards.
  // The || stops at the first fault, so its text is not overwritten. Chunks after the third are
  // not looked at.
  if (!chunks.next(offsets, fault) || !chunks.next(data, fault)) return false;
  return read_strings(database, offsets, data, record, fault);
}

}  // namespace

bool folio_view(const Database& database, Node& view, std::string& fault) {
  if (database.type != "Info") {
    fault = "not a folio database (type " + quoted(database.type) + ")";
    return false;
  }
  // From here on `view` is overwritten. A fault further down leaves it with the name and no
  // records, so a caller has to go by the return value.
  view = Node::record();
  view.add("name", Node::of_bytes(database.name));
  Node records = Node::list();
  for (std::size_t index = 0; index < database.records.size(); ++index) {
    Node record = Node::record();
    std::string_view bytes = database.record(index);
    // Four bytes are enough here, unlike the 12 in record_name(): a record with the right tag that
    // is cut short must reach the reader and be reported, not pass as an image.
    bool is_folio = bytes.size() >= 4 && (bytes.substr(0, 4) == "TRES" || bytes.substr(0, 4) == "IHDR");
    if (!is_folio) {
      // Records after the folio's own are an imported image database, copied unchanged.
      record.add("kind", "image data");
      record.add("size", static_cast<std::int64_t>(bytes.size()));
    } else if (!read_folio_record(database, index, record, fault)) {
      fault = "record " + std::to_string(index) + ": " + fault;
      return false;
    }
    records.push(std::move(record));
  }
  view.add("records", std::move(records));
  return true;
}

}  // namespace pdbdump
