// Finding saved tasks and the plug-in each one is for.
#include "host/saved_tasks.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/result.h"
#include "platform/textfile.h"
#include "protocol/exchange_files.h"
#include "protocol/form.h"

namespace host {
namespace {

const char* const plugin_file = "plugin";
const char* const options_file = "options";
// write_task_folder writes exactly this text and read_task_folder searches for it, line end
// included, so both depend on it.
const char* const reader_option = "reader\n";

// The plugin note is read as raw bytes, so a CR before the line end is trimmed here: "pagegrab
// \r\n" gives "pagegrab".
std::string first_line(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// Reads `name` below the tasks folder `root`, as planted files are read.
platform::Result<std::string> read_planted(const std::string& root, const std::string& name,
                                           std::uint64_t limit) {
  // Root and name are handed over separately, so the read can be held to files below the root;
  // `fault` then supplies the reason for the message.
  platform::ReadFault fault = platform::ReadFault::none;
  std::string bytes;
  if (platform::read_binary_file_inside(root, name, bytes, limit, &fault)) return bytes;
  return platform::Failure{"cannot read " + root + "/" + name + ": " +
                           platform::read_fault_text(fault, limit)};
}

// A task kept as a single file has no plugin note, so the plug-in is taken from the form itself.
// On a failed read the task is still returned, with `problem` set.
SavedTaskFile task_file(const std::string& root, const std::string& name) {
  SavedTaskFile task;
  task.name = name;
  task.params_path = root + "/" + name;
  platform::Result<std::string> bytes = read_planted(root, name, max_saved_form_bytes);
  if (!bytes) {
    task.problem = bytes.message();
    return task;
  }
  task.params = platform::from_text_mode(*bytes);
  protocol::ParsedForm parsed = protocol::parse_form(task.params);
  for (const protocol::Control& control : parsed.form.controls)
    if (control.kind == protocol::ControlKind::update && !control.lines.empty()) {
      // Only the first UPDATE block that has lines is used, and its first line names the program:
      // "pagegrab.exe" gives "pagegrab".
      task.plugin = plugin_of_program_file(control.lines[0]);
      break;
    }
  if (task.plugin.empty()) task.problem = "the form names no plug-in program (no UPDATE block)";
  return task;
}

}  // namespace

// An unreadable form ends the reading at once. A missing plugin note only sets `problem`; the form
// and the reader option are still filled in.
SavedTaskFile read_task_folder(const std::string& root, const std::string& name) {
  SavedTaskFile task;
  task.name = name;
  task.params_path = root + "/" + name + "/" + protocol::params_file_name;
  platform::Result<std::string> params =
      read_planted(root, name + "/" + protocol::params_file_name, max_saved_form_bytes);
  if (!params) {
    task.problem = params.message();
    return task;
  }
  task.params = platform::from_text_mode(*params);
  platform::Result<std::string> plugin_name =
      read_planted(root, name + "/" + plugin_file, max_saved_note_bytes);
  // A note whose first line is blank names nothing and counts as missing.
  if (!plugin_name || first_line(*plugin_name).empty())
    task.problem = "no plug-in named in " + root + "/" + name + "/" + plugin_file;
  else
    task.plugin = first_line(*plugin_name);
  platform::Result<std::string> options =
      read_planted(root, name + "/" + options_file, max_saved_note_bytes);
  // The options file is absent when no option is set, so a failed read means false and not a
  // problem.
  task.reader = options && options->find(reader_option) != std::string::npos;
  return task;
}

platform::Status write_task_folder(const std::string& folder, const std::string& plugin,
                                   const protocol::Form& form, bool reader) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // This check, not the error of create_directories, decides: the folder may exist already, and a
  // link to a folder has the type symlink and is refused.
  bool written = std::filesystem::symlink_status(folder, error).type() ==
                 std::filesystem::file_type::directory;
  std::string options = folder + "/" + options_file;
  // The chain stops at the first failure, so params.in is replaced only after the plugin and
  // options files are right. In a new folder a failure before that leaves no params.in, and
  // saved_tasks passes the folder over. Without the reader option the old options file must go;
  // one that was never there counts as removed.
  written = written && platform::replace_file(folder + "/" + plugin_file, plugin + "\n") &&
            (reader ? platform::replace_file(options, reader_option).ok()
                    : platform::remove_file(options) ||
                          std::filesystem::symlink_status(options, error).type() ==
                              std::filesystem::file_type::not_found) &&
            platform::replace_file(folder + "/" + protocol::params_file_name,
                                   platform::to_text_mode(protocol::write_form(form)));
  if (!written) return platform::Failure{"cannot write the task in " + folder};
  return {};
}

std::string plugin_of_program_file(const std::string& program_file) {
  std::string name = program_file;
  // The length test keeps a bare ".exe" from becoming an empty name. The ending matches in either
  // case: "PageGrab.EXE" gives "PageGrab".
  if (name.size() > 4) {
    if (platform::ends_with_ignoring_ascii_case(name, ".exe")) name.resize(name.size() - 4);
  }
  return name;
}

std::vector<SavedTaskFile> saved_tasks(const std::string& folder) {
  std::vector<SavedTaskFile> tasks;
  std::error_code error;
  // A folder that cannot be opened gives an empty list, not an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // (the entry's own type, links not followed: a link is read, and refused, below)
    std::filesystem::file_type type = entry.symlink_status(error).type();
    if (type == std::filesystem::file_type::directory) {
      std::error_code missing;
      // Only a params.in that does not exist hides the folder. One that is a link or cannot be
      // read is still passed on, so that its problem is reported.
      if (std::filesystem::symlink_status(entry.path() / protocol::params_file_name, missing)
              .type() != std::filesystem::file_type::not_found)
        tasks.push_back(read_task_folder(folder, name));
    } else if (type == std::filesystem::file_type::regular ||
               type == std::filesystem::file_type::symlink) {
      tasks.push_back(task_file(folder, name));
    }
  }
  // A directory is listed in no particular order. The comparison is by bytes, so "Zoo" comes
  // before "apple".
  std::sort(tasks.begin(), tasks.end(),
            [](const SavedTaskFile& a, const SavedTaskFile& b) { return a.name < b.name; });
  return tasks;
}

}  // namespace host
