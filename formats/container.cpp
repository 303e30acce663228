// The Palm database container: template, images in memory, readers.
#include "formats/container.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "formats/big_endian.h"
#include "formats/database_file.h"

namespace formats {
namespace {

// Builds a Palm database as one growing byte string and reads the place of its records back from
// it. pdb_create_image lays down the 80-byte empty file; the adding functions then open room for
// list entries in the middle and put record data at the end. Growth goes through grow_image, so a
// refused size leaves the bytes as they were. The structure exists only as the count and offsets
// stored in those bytes, so adding an entry has to change the count, the old offsets and the
// position of the data together.
void write_empty_database(const HeaderTemplate& header, unsigned char* out) {
  std::memcpy(out, header.data(), header.size());
  // Clears the last 4 of the 80 bytes: the record count and the gap.
  std::memset(out + header_template_size, 0, empty_database_size - header_template_size);
}

// Grows `image` to `new_size` bytes (zero-filled); false when memory is short
// or the limit would be passed, leaving the image unchanged.
bool grow_image(Image& image, std::size_t new_size) {
  if (new_size > image.limit || new_size > max_image_size) return false;
  try {
    image.bytes.resize(new_size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

HeaderTemplate default_header_template() {
  // Zeroed first, so fields not set below, such as the version and the app info and sort info
  // offsets, are 0.
  HeaderTemplate header{};
  std::fill_n(header.begin(), 24, 0xFF);  // then 8 bytes 0x00
  store_u16_be(&header[attributes_offset], 0x0008);
  store_u32_be(&header[creation_date_offset], fixed_date);
  store_u32_be(&header[modification_date_offset], fixed_date);
  store_u32_be(&header[backup_date_offset], fixed_date);
  store_u32_be(&header[modification_number_offset], 1);
  std::memcpy(&header[type_offset], "Data", 4);
  std::memcpy(&header[creator_offset], "BrBw", 4);
  return header;
}

void set_template_identity(HeaderTemplate& header, std::string_view name, std::string_view creator,
                           std::string_view type) {
  // The name field gets its pre-fill back first, so a name never inherits the tail of
  // the name an earlier build in the same process used.
  HeaderTemplate fresh = default_header_template();
  std::copy_n(fresh.begin(), name_field_size, header.begin());
  // Without a NUL, find gives npos and the minimum is 31. A 40-character name is cut to 31, and
  // its NUL then lands on the last byte of the field.
  name = name.substr(0, std::min(name.find('\0'), max_name_length));  // a text ends at a NUL
  std::memcpy(&header[0], name.data(), name.size());
  header[name.size()] = 0;
  auto put_four = [&](std::size_t offset, std::string_view code) {
    for (std::size_t i = 0; i < 4; ++i) {
      // A code "ab" is stored as 'a', 'b', 0, 0.
      header[offset + i] = i < code.size() ? static_cast<unsigned char>(code[i]) : 0;
    }
  };
  put_four(type_offset, type);
  put_four(creator_offset, creator);
}

bool pdb_create_image(Image& image, std::string_view name, std::string_view creator,
                      std::string_view type) {
  // Emptied first, so a failed growth leaves no bytes of an earlier database.
  image.bytes.clear();
  if (!grow_image(image, empty_database_size)) return false;
  HeaderTemplate header = default_header_template();
  set_template_identity(header, name, creator, type);
  write_empty_database(header, reinterpret_cast<unsigned char*>(image.bytes.data()));
  return true;
}

// One empty record adds an entry without data: an 80-byte image becomes 88 bytes, and the entry's
// offset is 88.
bool pdb_image_add_record(Image& image) { return pdb_image_add_records(image, {std::string()}); }

bool pdb_image_append_data(Image& image, std::string_view data) {
  std::size_t old_size = image.bytes.size();
  // Growing may move the bytes, so `data` must not be a view into this image.
  if (!grow_image(image, old_size + data.size())) return false;
  std::memcpy(image.bytes.data() + old_size, data.data(), data.size());
  return true;
}

bool pdb_image_add_records(Image& image, const std::vector<std::string>& records) {
  Header header;
  if (!read_header(image.bytes, header) || header.record_count < 0) return false;
  int count = header.record_count;
  std::size_t added = records.size();
  // The count is not negative here, so the difference is safe to convert. With 32,766 records one
  // more fits and two do not.
  if (added > static_cast<std::size_t>(max_record_count - count)) return false;
  std::size_t list_end = header_size + count * record_entry_size;
  // The gap is moved together with the data, so it has to be present.
  if (image.bytes.size() < list_end + gap_size) return false;
  std::size_t data_bytes = 0;
  for (const std::string& record : records) data_bytes += record.size();
  std::size_t old_size = image.bytes.size();
  std::size_t shift = added * record_entry_size;
  if (old_size + shift + data_bytes > max_image_size) return false;
  if (!grow_image(image, old_size + shift + data_bytes)) return false;

  // Taken after the growth, because resizing may move the string's storage.
  auto* bytes = reinterpret_cast<unsigned char*>(image.bytes.data());
  store_u16_be(bytes + record_count_offset, static_cast<std::uint16_t>(count + added));
  // Old records move up by the room for the new entries. Take one 5-byte record at 88 in a 93-byte
  // image and add records of 3 and 4 bytes: the shift is 16 and the old offset becomes 104.
  for (std::size_t at = header_size; at < list_end; at += record_entry_size) {
    store_u32_be(bytes + at, load_u32_be(bytes + at) + static_cast<std::uint32_t>(shift));
  }
  // The two ranges can overlap, hence memmove. It must come before the new entries are written,
  // since they go where the gap and old data were. In the example 7 bytes move from 86 to 102.
  std::memmove(bytes + list_end + shift, bytes + list_end, old_size - list_end);
  // Each record would have been added when the image ended where its data begins.
  std::size_t data_at = old_size + shift;
  for (std::size_t i = 0; i < added; ++i) {
    unsigned char* entry = bytes + list_end + i * record_entry_size;
    // In the example the new offsets are 109 and 112, and the image ends at 116.
    store_u32_be(entry, static_cast<std::uint32_t>(data_at));
    std::memset(entry + 4, 0, 4);
    std::memcpy(bytes + data_at, records[i].data(), records[i].size());
    data_at += records[i].size();
  }
  return true;
}

int pdb_image_record_entry(std::string_view image, int index, std::uint32_t* offset,
                           std::uint32_t* size) {
  Header header;
  if (!read_header(image, header)) return -1;
  int count = header.record_count;
  if (index < 0 || index >= count) return -1;
  std::size_t at = header_size + index * record_entry_size;
  bool has_next = index + 1 < count;
  // A record with a successor needs the next entry as well, because its size comes from that
  // offset.
  if (image.size() < at + (has_next ? 2 : 1) * record_entry_size) return -1;
  std::uint32_t start = load_u32_be(image.data() + at);
  // Offsets 104, 109 and 112 in a 116-byte image give sizes 5, 3 and 4. Equal offsets are accepted
  // as an empty record.
  std::uint64_t end = has_next ? load_u32_be(image.data() + at + record_entry_size) : image.size();
  if (end < start) return -1;
  // Either pointer may be null, and nothing is written until every check has passed.
  if (offset) *offset = start;
  if (size) *size = static_cast<std::uint32_t>(end - start);
  return 0;
}

}  // namespace formats
