// Running textpress's and foliopress's libraries for MAKEDOC and MAKEFOLIO.
#include "host/builds.h"

#include <cstdio>
#include <sstream>

#include "builders/foliopress/folio_compiler.h"
#include "builders/textpress/front_end.h"
#include "host/work_paths.h"

namespace host {
namespace {

// Both builders hand back the database path or a failure, together with whatever they printed. The
// doc builder prints to a C stream, so it gets a temporary file, which is rewound and collected
// here in pieces of up to 4096 bytes; the folio compiler prints to a string stream instead.
std::string read_back(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  std::size_t length;
  while ((length = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, length);
  return text;
}

}  // namespace

platform::Result<std::string> build_doc(const std::string& text_path, const std::string& name,
                                        const std::string& option, const std::string& output_folder,
                                        std::string& log) {
  std::string database_path = output_folder + "/" + safe_file_name(name, ".pdb");
  std::FILE* log_file = std::tmpfile();
  // This return comes before anything was built and leaves `log` as the caller passed it.
  if (!log_file) return platform::Failure{"cannot make a log file for the doc builder"};
  int status = textpress::make_doc_database(text_path, name, option, database_path, log_file);
  // Read before the close, which deletes the temporary file, and before the status is looked at,
  // so a failed build still hands over its messages.
  log = read_back(log_file);
  std::fclose(log_file);
  if (status != 0)
    return platform::Failure{"the doc builder stopped with status " + std::to_string(status)};
  return database_path;
}

platform::Result<std::string> build_folio(const std::string& script_path, const std::string& name,
                                          const std::string& output_folder, std::string& log) {
  std::ostringstream console;
  foliopress::FolioResult folio = foliopress::make_folio(
      script_path, name, output_folder + "/" + safe_file_name(name, ".pdb"), console);
  log = console.str();
  if (!folio.ok) return platform::Failure{"the folio compiler could not build the database"};
  return folio.database_path;
}

}  // namespace host
