// Compiling a folio script file into a folio database file, and the entry point the
// host uses for its MAKEFOLIO command.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "builders/foliopress/record_writer.h"

namespace foliopress {

inline constexpr const char* folio_type = "Info";
inline constexpr const char* folio_creator = "SkRt";

struct FolioJob {
  std::string script_path;
  std::string output_path;    // the database file, ".pdb" already in place
  std::string database_name;  // at most 31 characters
  std::string image_path;     // empty for none
  std::uint8_t format_version = default_format_version;
  bool keep_bytes = false;  // "/r": script and name as they are, never translated
};

// Creates the database, runs both passes over the script, imports the image database;
// every message goes to `console`. Nothing here stops on a diagnostic.
void compile_folio(const FolioJob& job, std::ostream& console);

// What `foliopress <script> <output> <name>` builds, without banner, prompts or closing
// line: the same output-name and database-name rules, then the compile. Returns the path
// of the database file written (the output with its ".pdb").
std::string make_folio(const std::string& script_path, const std::string& database_name,
                       const std::string& output_path, std::ostream& console);

}  // namespace foliopress
