// A Palm database file read back through the formats' checked reader, and a doc's text.
#pragma once
#include <string>
#include <vector>

#include "formats/database_file.h"

namespace host_test {

struct DatabaseFile {
  bool readable = false;
  std::string name;  // the header's name field up to its NUL
  std::string type, creator;
  std::vector<std::string> records;
  formats::Database parsed;
};

DatabaseFile read_database(const std::string& path);

// The document text of a doc database, or "unreadable: " and what is wrong with its
// header record or a text record, so a comparison with the expected text shows the fault.
std::string doc_text(const DatabaseFile& database);

}  // namespace host_test
