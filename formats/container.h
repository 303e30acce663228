// The Palm database container shared by the builders: the 76-byte header
// template, database images assembled in memory (a builder writes one out whole
// with platform::replace_file), and a reader of an image's record list.
//
// File layout (big-endian): 76 template bytes, a signed 16-bit record count n, n entries
// of 8 bytes (32-bit offset of the record from the start of the file, then four zero
// bytes), two zero gap bytes, then the records back to back. A record's size is the next
// entry's offset minus its own, or the file size minus its own for the last one.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

inline constexpr std::size_t header_template_size = 76;  // everything before the count
inline constexpr std::size_t header_size = 78;           // template plus record count
inline constexpr std::size_t record_entry_size = 8;
inline constexpr std::size_t gap_size = 2;
inline constexpr std::size_t empty_database_size = 80;  // header plus gap, no records
inline constexpr std::size_t name_field_size = 32;
inline constexpr std::size_t max_name_length = 31;       // the NUL always fits the field
inline constexpr int max_record_count = 32767;           // the count is signed 16 bits
inline constexpr std::uint32_t fixed_date = 0x33B8BDA5;  // all three dates; no clock

// Field offsets in the header.
inline constexpr std::size_t attributes_offset = 32;
inline constexpr std::size_t version_offset = 34;
inline constexpr std::size_t creation_date_offset = 36;
inline constexpr std::size_t modification_date_offset = 40;
inline constexpr std::size_t backup_date_offset = 44;
inline constexpr std::size_t modification_number_offset = 48;
inline constexpr std::size_t app_info_field = 52;   // offset of the app info block
inline constexpr std::size_t sort_info_field = 56;  // offset of the sort info block
inline constexpr std::size_t type_offset = 60;
inline constexpr std::size_t creator_offset = 64;
inline constexpr std::size_t record_count_offset = 76;

using HeaderTemplate = std::array<unsigned char, header_template_size>;

// A fresh template with the default values: name field 24 x 0xFF then 8 x 0x00,
// attributes 0x0008, the fixed dates, modification number 1, type "Data", creator "BrBw".
HeaderTemplate default_header_template();

// Puts the name (to its first NUL, cut to 31 characters) with its NUL over the
// start of the freshly pre-filled name field (so the bytes after the NUL are
// always the pre-fill), and exactly four bytes each of creator and type
// (shorter texts are padded with NUL bytes, longer ones cut).
void set_template_identity(HeaderTemplate& header, std::string_view name, std::string_view creator,
                           std::string_view type);

// --- Database images
// ------------------------------------------------------------------

inline constexpr std::size_t max_image_size = 0x7FFFFFFF;  // a signed 32-bit length

// The bytes of a complete database file, held in memory (STDOUT mode).
struct Image {
  std::string bytes;
  // Growing the image past this many bytes fails as if memory were short; tests lower it.
  std::size_t limit = max_image_size;
};

// Fills `image` with an empty database: the template (with name, creator and
// type), a record count of 0 and the gap, 80 bytes. False when memory is short
// (the image is then empty).
bool pdb_create_image(Image& image, std::string_view name, std::string_view creator,
                      std::string_view type);

// Adds one record entry (offset = old size plus 8) and moves the gap and the record data
// up by 8 bytes. False when memory is short; the image is then unchanged.
bool pdb_image_add_record(Image& image);

// Grows the image by `data` at its end: the caller's second step after adding the entry.
// False when memory is short; the image is then unchanged.
bool pdb_image_append_data(Image& image, std::string_view data);

// Adds all `records` at once: the same bytes as pdb_image_add_record plus
// pdb_image_append_data for each in turn, but the record data is moved only once.
// False when memory is short or the count would pass 32,767; the image is then unchanged.
bool pdb_image_add_records(Image& image, const std::vector<std::string>& records);

// Reads record `index`'s offset and, if wanted, its size (next offset, or the image size
// for the last record, minus this offset). 0, or -1 when the image is shorter than the
// header, the entry lies outside it or the size would be negative. (read_header in
// database_file.h reads the header fields.)
int pdb_image_record_entry(std::string_view image, int index, std::uint32_t* offset,
                           std::uint32_t* size);

}  // namespace formats
