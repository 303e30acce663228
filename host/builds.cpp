// Running textpress's and foliopress's libraries for MAKEDOC and MAKEFOLIO.
#include "host/builds.h"

#include <cstdio>
#include <sstream>

#include "builders/foliopress/folio_compiler.h"
#include "builders/textpress/front_end.h"
#include "host/work_paths.h"

namespace host {
namespace {

std::string read_back(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  std::size_t length;
  while ((length = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, length);
  return text;
}

}  // namespace

BuildResult build_doc(const std::string& text_path, const std::string& name,
                      const std::string& option, const std::string& output_folder) {
  BuildResult result;
  result.database_path = output_folder + "/" + safe_file_name(name, ".pdb");
  std::FILE* log = std::tmpfile();
  if (!log) {
    result.message = "cannot make a log file for the doc builder";
    return result;
  }
  int status = textpress::make_doc_database(text_path, name, option, result.database_path, log);
  result.log = read_back(log);
  std::fclose(log);
  result.ok = status == 0;
  if (!result.ok) result.message = "the doc builder stopped with status " + std::to_string(status);
  return result;
}

BuildResult build_folio(const std::string& script_path, const std::string& name,
                        const std::string& output_folder) {
  BuildResult result;
  std::ostringstream console;
  foliopress::FolioResult folio = foliopress::make_folio(
      script_path, name, output_folder + "/" + safe_file_name(name, ".pdb"), console);
  result.log = console.str();
  result.database_path = folio.database_path;
  result.ok = folio.ok;
  if (!result.ok) result.message = "the folio compiler could not build the database";
  return result;
}

}  // namespace host
