// A Palm database file read back through the pdb library, and a doc database's text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host_test {

struct DatabaseFile {
  bool readable = false;
  std::string name;  // the header's name field up to its NUL
  std::string type, creator;
  std::vector<std::string> records;
};

DatabaseFile read_database(const std::string& path);

// The document text of a doc database: records 1 to n decoded and joined; `problem` is
// set when the header record or a text record is wrong.
std::string doc_text(const DatabaseFile& database, std::string& problem);

}  // namespace host_test
