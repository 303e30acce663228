// The compile step: database, script, both passes, image import.
#include "builders/foliopress/folio_compiler.h"

#include <new>
#include <vector>

#include "builders/foliopress/command_line.h"
#include "builders/foliopress/image_import.h"
#include "builders/foliopress/messages.h"
#include "builders/foliopress/script_compiler.h"
#include "formats/container.h"
#include "platform/files.h"
#include "platform/text_translation.h"

namespace foliopress {
namespace {

// The folio records and then the image records, all in memory until the end.
bool compile_into_database(const FolioJob& job, std::ostream& console) {
  // Asked first, so an output path that cannot be replaced ends the compile before the script is
  // read or its diagnostics are printed.
  if (!platform::can_replace_file(job.output_path)) {
    messages::print(console, messages::cannot_create_database, job.output_path.c_str());
    return false;
  }
  std::string script;
  if (!platform::read_binary_file(job.script_path, script)) {
    messages::print(console, messages::cannot_read_script, job.script_path.c_str());
    return false;
  }
  // Translated before compiling, so the string sizes and offsets in the records count the
  // translated bytes.
  if (!job.keep_bytes) script = platform::to_handheld(script);
  formats::Image image;
  if (!formats::pdb_create_image(image, job.database_name, folio_creator, folio_type)) {
    messages::print(console, messages::no_work_buffer);
    return false;
  }
  std::vector<std::string> records;
  // The sink notes a refusal here, and the flag carries it past compile_script to the check after
  // the image import.
  bool all_added = true;
  RecordSink append = [&](std::string_view record) {
    if (records.size() < static_cast<std::size_t>(formats::max_record_count)) {
      records.emplace_back(record);
      return true;
    }
    messages::print(console, messages::cannot_create_record, job.output_path.c_str());
    all_added = false;
    return false;
  };
  compile_script(script, job.format_version, append, console);
  if (!job.image_path.empty() && !read_image_database(job.image_path, records, console)) {
    return false;
  }
  // A refused folio record fails the compile only now, once any image import has run.
  if (!all_added) return false;
  // The sink limits only the folio records; the image import appends to the vector directly, so
  // the total needs its own check.
  if (records.size() > static_cast<std::size_t>(formats::max_record_count)) {
    messages::print(console, messages::cannot_create_record, job.output_path.c_str());
    return false;
  }
  if (!formats::pdb_image_add_records(image, records)) {
    messages::print(console, messages::no_work_buffer);
    return false;
  }
  // The new bytes reach the output path only here, as a complete image, after every other step has
  // worked.
  if (!platform::replace_file(job.output_path, image.bytes)) {
    messages::print(console, messages::cannot_create_database, job.output_path.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Turns std::bad_alloc into a printed message and false; other exceptions pass on to the caller.
bool compile_folio(const FolioJob& job, std::ostream& console) {
  // Memory short anywhere in the compile is the work buffer that cannot be had.
  try {
    return compile_into_database(job, console);
  } catch (const std::bad_alloc&) {
    messages::print(console, messages::no_work_buffer);
    return false;
  }
}

FolioResult make_folio(const std::string& script_path, const std::string& database_name,
                       const std::string& output_path, std::ostream& console) {
  FolioJob job = job_for_names(script_path, output_path, database_name);
  job.keep_bytes = true;  // a plug-in's script and names are handheld text already
  FolioResult result;
  result.ok = compile_folio(job, console);
  // Read back from the job because the ending may have been added there: "out" becomes "out.pdb",
  // even when the compile fails.
  result.database_path = job.output_path;
  return result;
}

}  // namespace foliopress
