// Reading database files with the container reader and doc text reader of formats/.
#include "tests/host/database_file.h"

#include "formats/doc_text.h"
#include "platform/files.h"

namespace host_test {

DatabaseFile read_database(const std::string& path) {
  DatabaseFile database;
  std::string bytes, fault;
  if (!platform::read_binary_file(path, bytes) ||
      !formats::read_database(std::move(bytes), database.parsed, fault))
    return database;
  database.name = database.parsed.name;
  database.type = database.parsed.type;
  database.creator = database.parsed.creator;
  for (std::size_t index = 0; index < database.parsed.records.size(); ++index)
    database.records.emplace_back(database.parsed.record(index));
  database.readable = true;
  return database;
}

std::string doc_text(const DatabaseFile& database, std::string& problem) {
  formats::DocText doc;
  if (!formats::read_doc_text(database.parsed, doc, problem)) return {};
  return doc.text;
}

}  // namespace host_test
