// Reading database files with the container's readers and the doc record decoder.
#include "tests/host/database_file.h"

#include "builders/pdb/pdb.h"
#include "platform/textfile.h"

namespace host_test {
namespace {

std::string four_characters(std::uint32_t value) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((value >> shift) & 0xFF);
  return text;
}

}  // namespace

DatabaseFile read_database(const std::string& path) {
  DatabaseFile database;
  platform::File file = platform::open_file(path, "rb");
  if (!file) return database;
  char name[pdb::name_field_size + 1] = {};
  if (std::fread(name, 1, pdb::name_field_size, file.get()) != pdb::name_field_size)
    return database;
  database.name = name;
  int count = 0;
  std::uint32_t type = 0, creator = 0;
  if (pdb::pdb_read_header_fields(file.get(), &count, &type, &creator) != 0) return database;
  database.type = four_characters(type);
  database.creator = four_characters(creator);
  for (int i = 0; i < count; ++i) {
    std::uint32_t offset = 0, size = 0;
    if (pdb::pdb_read_record_entry(file.get(), i, &offset, &size) != 0) return database;
    std::string record(size, '\0');
    if (std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fread(record.data(), 1, size, file.get()) != size)
      return database;
    database.records.push_back(record);
  }
  database.readable = true;
  return database;
}

std::string doc_text(const DatabaseFile& database, std::string& problem) {
  if (database.records.empty() || database.records[0].size() != 16) {
    problem = "no doc header record";
    return {};
  }
  const std::string& header = database.records[0];
  std::uint32_t length = pdb::load_u32_be(header.data() + 4);
  std::uint16_t count = pdb::load_u16_be(header.data() + 8);
  if (pdb::load_u16_be(header.data()) != 2 || count + 1u != database.records.size()) {
    problem = "the doc header record does not fit the records";
    return {};
  }
  std::string text;
  for (std::size_t i = 1; i < database.records.size(); ++i) {
    std::string piece;
    pdb::DecodeResult result = pdb::decode_doc_record(database.records[i], piece);
    if (result != pdb::DecodeResult::ok) problem = pdb::describe(result);
    text += piece;
  }
  if (text.size() != length) problem = "the text length in the header is wrong";
  return text;
}

}  // namespace host_test
