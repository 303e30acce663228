// Folio database reader for the end-to-end tests.
#include "tests/foliopress/folio_database.h"

#include <gtest/gtest.h>

#include "formats/big_endian.h"
#include "formats/container.h"
#include "formats/database_file.h"

namespace foliotest {
namespace {

// The loaders here check no bounds: the caller has to make sure that the bytes from at onward
// exist.
std::uint32_t u32(const std::string& b, std::size_t at) {
  return formats::load_u32_be(b.data() + at);
}
std::uint16_t u16(const std::string& b, std::size_t at) {
  return formats::load_u16_be(b.data() + at);
}
// The cast turns 0xFFFF into -1, the value that unused links and tab slots have in default_object.
std::int16_t s16(const std::string& b, std::size_t at) {
  return static_cast<std::int16_t>(u16(b, at));
}

}  // namespace

// Sets valid as the last step, so each early return hands back a partly filled Database with valid
// still false. Callers have to test valid before they rely on records.
Database read_database(const std::string& bytes) {
  Database db;
  formats::Header header;
  if (bytes.size() < formats::empty_database_size || !formats::read_header(bytes, header))
    return db;
  db.name_field = bytes.substr(0, formats::name_field_size);
  db.name = header.name;
  db.attributes = header.attributes;
  db.creation_date = header.created;
  db.modification_date = header.modified;
  db.backup_date = header.backed_up;
  db.type = header.type;
  db.creator = header.creator;
  // The kit writes no record attributes or ids, and always the two gap bytes.
  platform::Result<formats::Database> file = formats::read_database(bytes);
  if (!file) return db;
  if (bytes.size() <
      formats::empty_database_size + formats::record_entry_size * file->records.size())
    return db;
  for (std::size_t i = 0; i < file->records.size(); ++i) {
    // Records copied before the offending one stay in the list; valid is what tells the caller
    // that the list is incomplete.
    if (file->records[i].attributes != 0 || file->records[i].unique_id != 0) return db;
    db.records.emplace_back(file->record(i));
  }
  db.valid = true;
  return db;
}

// Walks three chunks, each a four-byte tag, a four-byte length and the data. With a 238-byte
// header and one string, the header data starts at 8, TOFF at 246, its single offset at 254 and
// TDAT at 256. As in read_database, valid is set last, and a record that breaks the layout comes
// back half filled.
Record read_record(const std::string& b) {
  Record r;
  if (b.size() < 12) return r;
  r.tag = b.substr(0, 4);
  r.header_length = u32(b, 4);
  std::size_t d = 8;
  // The 16 bytes are the tags and lengths of TOFF and TDAT, which are present even when the record
  // has no strings.
  if (b.size() < d + r.header_length + 16) return r;
  r.version = static_cast<unsigned char>(b[d]);
  r.kind = u16(b, d + 2);
  // A TRES header ends after version and kind, so the fields below keep their initial values for
  // it.
  if (r.tag == "IHDR") {
    r.id_flag = u16(b, d + 4);
    r.x = s16(b, d + 6), r.y = s16(b, d + 8), r.w = s16(b, d + 10), r.h = s16(b, d + 12);
    r.bfont = static_cast<unsigned char>(b[d + 14]);
    r.font = static_cast<unsigned char>(b[d + 15]);
    r.link_count = u16(b, d + 16);
    for (int i = 0; i < 8; ++i) r.links[i] = s16(b, d + 18 + 2 * i);
    r.tab_count = u16(b, d + 34);
    for (int i = 0; i < 8; ++i) r.tab_block[i] = s16(b, d + 36 + 2 * i);
    r.delay = s16(b, d + 52), r.cycle = s16(b, d + 54);
    r.string_count = u16(b, d + 56);
    r.style = u32(b, d + 58);
    r.bx = s16(b, d + 62), r.by = s16(b, d + 64), r.bw = s16(b, d + 66), r.bh = s16(b, d + 68);
    r.button_text = std::string(b.c_str() + d + 70);
    // The button text is a fixed field of 32 bytes, from 70 to 102. Whatever follows the text must
    // be NUL: after "Edit" that is 28 bytes.
    EXPECT_EQ(b.substr(d + 70 + r.button_text.size(), 32 - r.button_text.size()),
              std::string(32 - r.button_text.size(), '\0'));
    r.record_or_passkey = u16(b, d + 102);
    EXPECT_EQ(u16(b, d + 104), 0);
    r.default_value = s16(b, d + 106), r.max_value = s16(b, d + 108);
    // The header length decides how many steps there are: 238 gives (238 - 110) / 2 = 64, and 110
    // gives none.
    for (std::size_t at = d + 110; at < d + r.header_length; at += 2)
      r.tab_steps.push_back(s16(b, at));
  }
  std::size_t toff = d + r.header_length;
  if (b.substr(toff, 4) != "TOFF") return r;
  std::uint32_t toff_length = u32(b, toff + 4);
  for (std::uint32_t i = 0; i < toff_length / 2; ++i) r.offsets.push_back(u16(b, toff + 8 + 2 * i));
  std::size_t tdat = toff + 8 + toff_length;
  if (b.substr(tdat, 4) != "TDAT") return r;
  r.text_length = u32(b, tdat + 4);
  // The text must end exactly where the record ends, so both a cut record and surplus bytes leave
  // valid false.
  if (tdat + 8 + r.text_length != b.size()) return r;
  for (std::uint16_t offset : r.offsets) r.strings.emplace_back(b.c_str() + tdat + 8 + offset);
  // A text resource stores no count of its own, so the number of offsets stands in. An object
  // keeps the count from its header, which expect_record then checks against the strings.
  if (r.tag == "TRES") r.string_count = static_cast<int>(r.offsets.size());
  r.valid = true;
  return r;
}

// The length 238 is 110 fixed bytes plus 64 steps of two bytes, so header_length, tab_count and
// tab_steps have to change together. Tests start from this record and set just what their script
// changes.
Record default_object(int kind) {
  Record r;
  r.tag = "IHDR";
  r.header_length = 238;
  r.version = 4;
  r.kind = kind;
  r.id_flag = 0xFFFF;
  r.x = 5, r.y = 15, r.w = 150, r.h = 130;
  r.links.fill(-1);
  r.tab_count = 64;
  r.tab_block.fill(-1);
  r.delay = 10;
  r.bw = 20, r.bh = 10;
  r.tab_steps.assign(64, 0);
  r.valid = true;
  return r;
}

void expect_record(const Record& a, const Record& e, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_TRUE(a.valid);
  EXPECT_EQ(a.tag, e.tag);
  EXPECT_EQ(a.header_length, e.header_length);
  EXPECT_EQ(a.version, e.version);
  EXPECT_EQ(a.kind, e.kind);
  EXPECT_EQ(a.id_flag, e.id_flag);
  EXPECT_EQ(a.x, e.x);
  EXPECT_EQ(a.y, e.y);
  EXPECT_EQ(a.w, e.w);
  EXPECT_EQ(a.h, e.h);
  EXPECT_EQ(a.bfont, e.bfont);
  EXPECT_EQ(a.font, e.font);
  EXPECT_EQ(a.link_count, e.link_count);
  EXPECT_EQ(a.links, e.links);
  EXPECT_EQ(a.tab_count, e.tab_count);
  EXPECT_EQ(a.tab_block, e.tab_block);
  EXPECT_EQ(a.delay, e.delay);
  EXPECT_EQ(a.cycle, e.cycle);
  EXPECT_EQ(a.string_count, static_cast<int>(e.strings.size()));
  EXPECT_EQ(a.style, e.style);
  EXPECT_EQ(a.bx, e.bx);
  EXPECT_EQ(a.by, e.by);
  EXPECT_EQ(a.bw, e.bw);
  EXPECT_EQ(a.bh, e.bh);
  EXPECT_EQ(a.button_text, e.button_text);
  EXPECT_EQ(a.record_or_passkey, e.record_or_passkey);
  EXPECT_EQ(a.default_value, e.default_value);
  EXPECT_EQ(a.max_value, e.max_value);
  EXPECT_EQ(a.tab_steps, e.tab_steps);
  EXPECT_EQ(a.strings, e.strings);
  std::vector<std::uint16_t> offsets;
  std::uint32_t total = 0;
  // Offsets and text length are worked out from the expected strings, so a test doesn't fill in
  // those fields or string_count. Each string takes its length plus a NUL, and the total is
  // rounded up to an even number: " Parts List " needs 13 bytes and is stored as 14.
  for (const std::string& s : e.strings) {
    offsets.push_back(static_cast<std::uint16_t>(total));
    total += static_cast<std::uint32_t>(s.size()) + 1;
  }
  EXPECT_EQ(a.offsets, offsets);
  EXPECT_EQ(a.text_length, total + (total & 1));
}

}  // namespace foliotest
