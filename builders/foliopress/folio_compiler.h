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

// Reads the script, runs both passes over it, adds the image database's
// records, and only when all of that worked puts the complete database over
// `job.output_path` in one step. Every message goes to `console`. True when the
// database was written; after a failure (which is printed) an existing file at
// the output path keeps its bytes. Diagnostics of the script itself ("Warning",
// "Error (line n)") are not failures.
bool compile_folio(const FolioJob& job, std::ostream& console);

struct FolioResult {
  bool ok = false;
  std::string database_path;  // the output with its ".pdb"
};

// What `foliopress <script> <output> <name>` builds, without banner, prompts or
// closing line: the output gets its ".pdb" ending and the name is cut to 31
// characters, but the name is always the name (one starting with "-" or "/" is
// no switch here).
FolioResult make_folio(const std::string& script_path, const std::string& database_name,
                       const std::string& output_path, std::ostream& console);

}  // namespace foliopress
