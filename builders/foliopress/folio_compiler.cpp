// The compile step: database, script, both passes, image import.
#include "builders/foliopress/folio_compiler.h"

#include <new>

#include "builders/foliopress/command_line.h"
#include "builders/foliopress/image_import.h"
#include "builders/foliopress/messages.h"
#include "builders/foliopress/script_compiler.h"
#include "builders/pdb/container.h"
#include "platform/files.h"
#include "platform/text_translation.h"

namespace foliopress {
namespace {

void compile_into_database(const FolioJob& job, std::ostream& console) {
  if (pdb::pdb_create_file(job.output_path, job.database_name, folio_creator, folio_type) != 0) {
    messages::print(console, messages::cannot_create_database, job.output_path.c_str());
    return;
  }
  std::string script;
  if (!platform::read_binary_file(job.script_path, script)) {
    messages::print(console, messages::cannot_read_script, job.script_path.c_str());
    return;
  }
  if (!job.keep_bytes) script = platform::to_handheld(script);
  RecordSink append = [&](std::string_view record) {
    if (pdb::pdb_append_record_bytes(job.output_path, record)) return true;
    messages::print(console, messages::cannot_create_record, job.output_path.c_str());
    return false;
  };
  compile_script(script, job.format_version, append, console);
  if (!job.image_path.empty()) import_image_database(job.output_path, job.image_path, console);
}

}  // namespace

void compile_folio(const FolioJob& job, std::ostream& console) {
  // Memory short anywhere in the compile is the work buffer that cannot be had.
  try {
    compile_into_database(job, console);
  } catch (const std::bad_alloc&) {
    messages::print(console, messages::no_work_buffer);
  }
}

std::string make_folio(const std::string& script_path, const std::string& database_name,
                       const std::string& output_path, std::ostream& console) {
  // A plug-in's script and names are handheld text already.
  FolioJob job = job_from_arguments({script_path, output_path, database_name}, console, true);
  compile_folio(job, console);
  return job.output_path;
}

}  // namespace foliopress
