// The Palm database container: template, files appended through "$$TEMP$$", images.
#include "builders/pdb/container.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "builders/pdb/big_endian.h"
#include "platform/files.h"

namespace pdb {
namespace {

// Builds and reads Palm databases as files and as in-memory images of the same layout: a header
// ending in the record count, a list of 8-byte entries, a small gap, then the records' data.
// Adding records lengthens the list, so every stored offset must grow by the added entry bytes.
// File appends go through one fixed staging name, so two must not run in the same directory at
// once. Both create functions fill the one process-wide header template, which has no lock. The
// stream readers reuse the image readers' header decoding.
constexpr std::size_t copy_buffer_size = 1 << 20;  // large blocks, never byte by byte

void write_empty_database(const HeaderTemplate& header, unsigned char* out) {
  std::memcpy(out, header.data(), header.size());
  std::memset(out + header_template_size, 0, empty_database_size - header_template_size);
}

// Copies the rest of `from` to `to`; false on a read or write error.
bool copy_rest(std::FILE* from, std::FILE* to) {
  std::vector<unsigned char> buffer(copy_buffer_size);
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), from)) > 0) {
    if (std::fwrite(buffer.data(), 1, got, to) != got) return false;
  }
  // `fread` returns 0 both at the end and on an error; only the error flag tells them apart.
  return !std::ferror(from);
}

// Leaves the stream at its first byte, which the header read of an append relies on. Gives -1 on
// failure.
long stream_size(std::FILE* stream) {
  if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(stream);
  if (std::fseek(stream, 0, SEEK_SET) != 0) return -1;
  return size;
}

// Steps 6 to 10 of an append: the header with one more entry, then everything else.
bool copy_with_new_entry(std::FILE* staged, long staged_size, std::FILE* out) {
  unsigned char header[header_size];
  if (std::fread(header, 1, header_size, staged) != header_size) return false;
  // The count is read as signed, so a stored 0x8000 or more turns negative and is refused on the
  // next line.
  auto count = static_cast<std::int16_t>(load_u16_be(header + record_count_offset));
  if (count < 0 || count >= max_record_count) return false;
  if (staged_size + record_entry_size > 0xFFFFFFFFu) return false;
  store_u16_be(header + record_count_offset, static_cast<std::uint16_t>(count + 1));
  if (std::fwrite(header, 1, header_size, out) != header_size) return false;

  // Room for the old entries and one more; the zero fill leaves the new entry's last four bytes 0.
  std::vector<unsigned char> entries((count + 1) * record_entry_size, 0);
  std::size_t old_bytes = count * record_entry_size;
  if (std::fread(entries.data(), 1, old_bytes, staged) != old_bytes) return false;
  for (std::size_t at = 0; at < old_bytes; at += record_entry_size) {
    store_u32_be(&entries[at], load_u32_be(&entries[at]) + record_entry_size);
  }
  // The new record starts where the old file ended, moved on by its own entry: in an empty 80-byte
  // database that is 88.
  store_u32_be(&entries[old_bytes], static_cast<std::uint32_t>(staged_size + record_entry_size));
  if (std::fwrite(entries.data(), 1, entries.size(), out) != entries.size()) return false;
  // The stream now stands just past the old entry list, so this copies the gap and all record data
  // unchanged.
  return copy_rest(staged, out);
}

// The staging file's old name back; the database is as it was before the append.
void restore_staged(const std::string& path) {
  // The partly written database goes first, so that its name is free for the rename.
  platform::remove_file(path);
  platform::rename_file(staging_file_name, path);
}

// Steps 1 to 10 of an append. On success `out` is open at the end of the rebuilt
// database and the staged copy still exists; on failure everything is restored.
platform::File stage_and_rebuild(const std::string& path) {
  // A staging file left behind by an earlier run would otherwise block the rename below.
  platform::remove_file(staging_file_name);
  // A failed rename means there is nothing to append to (or a staging file that could not
  // be removed): never rebuild the database from anything but its own bytes.
  if (!platform::rename_file(path, staging_file_name)) return nullptr;
  platform::File staged = platform::open_file(staging_file_name, "rb");
  if (!staged) {
    restore_staged(path);
    return nullptr;
  }
  long staged_size = stream_size(staged.get());
  platform::File out = staged_size < 0 ? nullptr : platform::open_file(path, "wb");
  if (!out) {
    staged.reset();
    restore_staged(path);
    return nullptr;
  }
  // Flushing here brings out buffered write errors while the staged copy can still be put back.
  bool copied = copy_with_new_entry(staged.get(), staged_size, out.get()) &&
                std::fflush(out.get()) == 0;
  // Closed before the staged file is renamed back or removed, since some platforms refuse both on
  // an open file.
  staged.reset();
  if (!copied) {
    out.reset();
    restore_staged(path);
    return nullptr;
  }
  return out;
}

// Grows `image` to `new_size` bytes (zero-filled); false when memory is short or the
// limit would be passed, leaving the image unchanged.
bool grow_image(Image& image, std::size_t new_size) {
  if (new_size > image.limit || new_size > max_image_size) return false;
  try {
    // A `resize` that throws leaves the string as it was, so the caller sees no half-grown image.
    image.bytes.resize(new_size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

HeaderTemplate default_header_template() {
  // The braces zero the whole template, so only fields with other values are set below.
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

// Built on first use and then changed in place by each create call, so it holds the identity of
// the latest database.
HeaderTemplate& header_template() {
  static HeaderTemplate header = default_header_template();
  return header;
}

void set_template_identity(HeaderTemplate& header, std::string_view name,
                           std::string_view creator, std::string_view type) {
  // The name field gets its pre-fill back first, so a name never inherits the tail of
  // the name an earlier build in the same process used.
  HeaderTemplate fresh = default_header_template();
  std::copy_n(fresh.begin(), name_field_size, header.begin());
  // Without a NUL `find` gives `npos`, and the minimum is then the length limit. The limit also
  // keeps the terminator written below inside the name field.
  name = name.substr(0, std::min(name.find('\0'), max_name_length));  // a text ends at a NUL
  std::memcpy(&header[0], name.data(), name.size());
  header[name.size()] = 0;
  // Codes shorter than four characters are padded with zero bytes, longer ones cut to four.
  auto put_four = [&](std::size_t offset, std::string_view code) {
    for (std::size_t i = 0; i < 4; ++i) {
      header[offset + i] = i < code.size() ? static_cast<unsigned char>(code[i]) : 0;
    }
  };
  put_four(type_offset, type);
  put_four(creator_offset, creator);
}

// Opening with "wb" empties an existing file of that name at once, even if a later write fails.
// Returns 0 on success and -1 otherwise.
int pdb_create_file(const std::string& path, std::string_view name, std::string_view creator,
                    std::string_view type) {
  platform::File file = platform::open_file(path, "wb");
  if (!file) return -1;
  set_template_identity(header_template(), name, creator, type);
  unsigned char bytes[empty_database_size];
  write_empty_database(header_template(), bytes);
  bool written = std::fwrite(bytes, 1, sizeof bytes, file.get()) == sizeof bytes;
  // `fclose` stands first so that the file is closed even after a short write; its result also
  // reports errors in the final flush.
  return std::fclose(file.release()) == 0 && written ? 0 : -1;
}

// Returns the database open for the caller to write the new record's data at its end, or null. The
// staged copy is gone by then, so a failure in the caller's own writes cannot be rolled back here.
platform::File pdb_append_record(const std::string& path) {
  platform::File out = stage_and_rebuild(path);
  if (out) platform::remove_file(staging_file_name);
  return out;
}

// Unlike `pdb_append_record`, this keeps the staged copy until the data is written and the file
// closed, so a failure at either step brings the old database back.
bool pdb_append_record_bytes(const std::string& path, std::string_view data) {
  platform::File out = stage_and_rebuild(path);
  if (!out) return false;
  bool written = std::fwrite(data.data(), 1, data.size(), out.get()) == data.size();
  written = std::fclose(out.release()) == 0 && written;
  if (!written) {
    restore_staged(path);
    return false;
  }
  platform::remove_file(staging_file_name);
  return true;
}

// Rewinds the stream first, so its earlier position does not matter, and leaves it just after the
// header. Null outputs are skipped.
int pdb_read_header_fields(std::FILE* stream, int* record_count, std::uint32_t* type,
                           std::uint32_t* creator) {
  unsigned char header[header_size];
  if (std::fseek(stream, 0, SEEK_SET) != 0) return -1;
  if (std::fread(header, 1, header_size, stream) != header_size) return -1;
  return pdb_image_header_fields(
      std::string_view(reinterpret_cast<const char*>(header), header_size), record_count, type,
      creator);
}

// Entries store no size: a record ends where the next one starts, or at the end of the file for
// the last.
int pdb_read_record_entry(std::FILE* stream, int index, std::uint32_t* offset,
                          std::uint32_t* size) {
  int count = 0;
  if (pdb_read_header_fields(stream, &count, nullptr, nullptr) != 0) return -1;
  if (index < 0 || index >= count) return -1;
  long file_size = stream_size(stream);
  if (file_size < 0) return -1;
  unsigned char entries[2 * record_entry_size];
  // The following entry is read along with the wanted one, except for the last record, which has
  // none after it.
  std::size_t wanted = index + 1 < count ? 2 * record_entry_size : record_entry_size;
  if (std::fseek(stream, static_cast<long>(header_size + index * record_entry_size), SEEK_SET) != 0 ||
      std::fread(entries, 1, wanted, stream) != wanted) {
    return -1;
  }
  std::uint32_t start = load_u32_be(entries);
  std::uint64_t end = index + 1 < count ? load_u32_be(entries + record_entry_size)
                                        : static_cast<std::uint64_t>(file_size);
  // Offsets out of order, or a last record starting past the end of the file, would make the
  // unsigned size wrap around.
  if (end < start) return -1;
  if (offset) *offset = start;
  if (size) *size = static_cast<std::uint32_t>(end - start);
  return 0;
}

// The old content is cleared before the limit is checked, so a failed call leaves the image empty.
bool pdb_create_image(Image& image, std::string_view name, std::string_view creator,
                      std::string_view type) {
  image.bytes.clear();
  if (!grow_image(image, empty_database_size)) return false;
  set_template_identity(header_template(), name, creator, type);
  write_empty_database(header_template(), reinterpret_cast<unsigned char*>(image.bytes.data()));
  return true;
}

// Adds a record of no bytes. As the last record runs to the end of the image,
// `pdb_image_append_data` then fills it.
bool pdb_image_add_record(Image& image) {
  return pdb_image_add_records(image, {std::string()});
}

// Lengthens the last record; no offset changes, since each marks a start. `data` must not point
// into the image itself, because growing may move its bytes.
bool pdb_image_append_data(Image& image, std::string_view data) {
  std::size_t old_size = image.bytes.size();
  if (!grow_image(image, old_size + data.size())) return false;
  std::memcpy(image.bytes.data() + old_size, data.data(), data.size());
  return true;
}

// Makes every check before growing, so a refusal leaves the image unchanged. Adding "ab" and "c"
// to an empty 80-byte image shifts the gap by 16, gives 99 bytes and stores the offsets 96 and 98.
bool pdb_image_add_records(Image& image, const std::vector<std::string>& records) {
  int count = 0;
  if (pdb_image_header_fields(image.bytes, &count, nullptr, nullptr) != 0 || count < 0) {
    return false;
  }
  std::size_t added = records.size();
  if (added > static_cast<std::size_t>(max_record_count - count)) return false;
  std::size_t list_end = header_size + count * record_entry_size;
  if (image.bytes.size() < list_end + gap_size) return false;
  std::size_t data_bytes = 0;
  for (const std::string& record : records) data_bytes += record.size();
  std::size_t old_size = image.bytes.size();
  std::size_t shift = added * record_entry_size;
  if (old_size + shift + data_bytes > max_image_size) return false;
  if (!grow_image(image, old_size + shift + data_bytes)) return false;

  // Taken only after the growth, which may have moved the bytes.
  auto* bytes = reinterpret_cast<unsigned char*>(image.bytes.data());
  store_u16_be(bytes + record_count_offset, static_cast<std::uint16_t>(count + added));
  for (std::size_t at = header_size; at < list_end; at += record_entry_size) {
    store_u32_be(bytes + at, load_u32_be(bytes + at) + static_cast<std::uint32_t>(shift));
  }
  // Opens the space for the new entries. Source and target can overlap, hence `memmove`, and it
  // must run before the new entries overwrite the old gap and data.
  std::memmove(bytes + list_end + shift, bytes + list_end, old_size - list_end);
  // Each record would have been added when the image ended where its data begins.
  std::size_t data_at = old_size + shift;
  for (std::size_t i = 0; i < added; ++i) {
    unsigned char* entry = bytes + list_end + i * record_entry_size;
    store_u32_be(entry, static_cast<std::uint32_t>(data_at));
    std::memset(entry + 4, 0, 4);
    std::memcpy(bytes + data_at, records[i].data(), records[i].size());
    data_at += records[i].size();
  }
  return true;
}

// Null outputs are skipped. The count comes out signed, so callers can meet a negative one.
int pdb_image_header_fields(std::string_view image, int* record_count, std::uint32_t* type,
                            std::uint32_t* creator) {
  if (image.size() < header_size) return -1;
  if (creator) *creator = load_u32_be(image.data() + creator_offset);
  if (type) *type = load_u32_be(image.data() + type_offset);
  if (record_count) {
    *record_count = static_cast<std::int16_t>(load_u16_be(image.data() + record_count_offset));
  }
  return 0;
}

// The in-memory twin of `pdb_read_record_entry`, with the image's size as the end of the last
// record.
int pdb_image_record_entry(std::string_view image, int index, std::uint32_t* offset,
                           std::uint32_t* size) {
  int count = 0;
  if (pdb_image_header_fields(image, &count, nullptr, nullptr) != 0) return -1;
  if (index < 0 || index >= count) return -1;
  std::size_t at = header_size + index * record_entry_size;
  bool has_next = index + 1 < count;
  // The next entry must lie within the image too whenever it supplies the end offset.
  if (image.size() < at + (has_next ? 2 : 1) * record_entry_size) return -1;
  std::uint32_t start = load_u32_be(image.data() + at);
  std::uint64_t end = has_next ? load_u32_be(image.data() + at + record_entry_size) : image.size();
  if (end < start) return -1;
  if (offset) *offset = start;
  if (size) *size = static_cast<std::uint32_t>(end - start);
  return 0;
}

}  // namespace pdb
