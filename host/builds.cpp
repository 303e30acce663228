// Running textpress's and foliopress's libraries for MAKEDOC and MAKEFOLIO.
#include "host/builds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "builders/foliopress/folio_compiler.h"
#include "builders/textpress/front_end.h"
#include "host/work_paths.h"
#include "platform/files.h"
#include "platform/textfile.h"

namespace host {
namespace {

// The builders stage every record through "$$TEMP$$" in the current directory, which is
// renamed over the database: both must sit in the work folder for the renames to work.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& folder)
      : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    entered_ = previous_ >= 0 && ::chdir(folder.c_str()) == 0;
  }
  ~WorkingDirectory() {
    if (entered_) (void)::fchdir(previous_);
    if (previous_ >= 0) ::close(previous_);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;
  bool entered() const { return entered_; }

 private:
  int previous_;
  bool entered_ = false;
};

std::string read_back(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  std::size_t length;
  while ((length = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, length);
  return text;
}

// A folio build reports trouble only on its console; these lines mean no database.
bool folio_failed(const std::string& log) {
  for (const char* start : {"Cannot allocate", "Can't create database", "Can't read text file"}) {
    if (log.rfind(start, 0) == 0 || log.find(std::string("\n") + start) != std::string::npos)
      return true;
  }
  return false;
}

// Copies the finished database from the work folder into the output folder.
bool deliver(const std::string& built, const std::string& output_folder, const std::string& name,
             BuildResult& result) {
  result.database_path = output_folder + "/" + name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(built, error)) {
    result.message = "the builder wrote no database";
    return false;
  }
  std::filesystem::copy_file(built, result.database_path,
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    result.message = "cannot write " + result.database_path + ": " + error.message();
    return false;
  }
  return true;
}

}  // namespace

BuildResult build_doc(const std::string& work_folder, const std::string& text_path,
                      const std::string& name, const std::string& option,
                      const std::string& output_folder) {
  BuildResult result;
  std::string file_name = safe_file_name(name, ".pdb");
  std::string built = work_folder + "/" + file_name;
  platform::remove_file(built);
  {
    WorkingDirectory in_work(work_folder);
    std::FILE* log = std::tmpfile();
    if (!in_work.entered() || !log) {
      if (log) std::fclose(log);
      result.message = "cannot enter the work folder " + work_folder;
      return result;
    }
    int status = textpress::make_doc_database(text_path, name, option, built, log);
    result.log = read_back(log);
    std::fclose(log);
    if (status != 0) {
      result.message = "the doc builder stopped with status " + std::to_string(status);
      return result;
    }
  }
  result.ok = deliver(built, output_folder, file_name, result);
  return result;
}

BuildResult build_folio(const std::string& work_folder, const std::string& script_path,
                        const std::string& name, const std::string& output_folder) {
  BuildResult result;
  std::string file_name = safe_file_name(name, ".pdb");
  std::string built = work_folder + "/" + file_name;
  platform::remove_file(built);
  {
    WorkingDirectory in_work(work_folder);
    if (!in_work.entered()) {
      result.message = "cannot enter the work folder " + work_folder;
      return result;
    }
    std::ostringstream console;
    built = foliopress::make_folio(script_path, name, built, console);
    result.log = console.str();
    if (folio_failed(result.log)) {
      result.message = "the folio compiler could not build the database";
      return result;
    }
  }
  result.ok = deliver(built, output_folder, file_name, result);
  return result;
}

}  // namespace host
