// Reading database files with the container reader and doc text reader of formats/.
#include "tests/host/database_file.h"

#include "formats/doc_text.h"
#include "platform/files.h"

namespace host_test {

// Any failure returns early with `readable` still false and no records, so a caller can tell a
// missing or malformed file from an empty database by that flag alone.
DatabaseFile read_database(const std::string& path) {
  DatabaseFile database;
  std::string bytes;
  if (!platform::read_binary_file(path, bytes)) return database;
  platform::Result<formats::Database> parsed = formats::read_database(std::move(bytes));
  if (!parsed) return database;
  database.parsed = std::move(*parsed);
  database.name = database.parsed.name;
  database.type = database.parsed.type;
  database.creator = database.parsed.creator;
  // `records` repeats what `parsed` holds, as plain strings tests can compare directly; `parsed`
  // is kept whole because doc_text() needs it.
  for (std::size_t index = 0; index < database.parsed.records.size(); ++index)
    database.records.emplace_back(database.parsed.record(index));
  database.readable = true;
  return database;
}

std::string doc_text(const DatabaseFile& database) {
  platform::Result<formats::DocText> doc = formats::read_doc_text(database.parsed);
  if (!doc) return "unreadable: " + doc.message();
  return doc->text;
}

}  // namespace host_test
