// Finding saved tasks and the plug-in each one is for.
#include "host/saved_tasks.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "protocol/exchange_files.h"
#include "protocol/form.h"

namespace host {
namespace {

const char* const plugin_file = "plugin";
const char* const options_file = "options";
const char* const reader_option = "reader\n";

std::string first_line(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

SavedTaskFile task_file(const std::filesystem::path& file) {
  SavedTaskFile task;
  task.name = file.filename().string();
  task.params_path = file.string();
  std::string text;
  if (!platform::read_text_file(task.params_path, text)) {
    task.problem = "cannot read " + task.params_path;
    return task;
  }
  protocol::ParsedForm parsed = protocol::parse_form(text);
  for (const protocol::Control& control : parsed.form.controls)
    if (control.kind == protocol::ControlKind::update && !control.lines.empty()) {
      task.plugin = plugin_of_program_file(control.lines[0]);
      break;
    }
  if (task.plugin.empty()) task.problem = "the form names no plug-in program (no UPDATE block)";
  return task;
}

}  // namespace

SavedTaskFile read_task_folder(const std::string& folder_path) {
  std::filesystem::path folder(folder_path);
  SavedTaskFile task;
  task.name = folder.filename().string();
  task.params_path = (folder / protocol::params_file_name).string();
  std::string name;
  if (!platform::read_binary_file((folder / plugin_file).string(), name) ||
      first_line(name).empty())
    task.problem = "no plug-in named in " + (folder / plugin_file).string();
  else
    task.plugin = first_line(name);
  std::string options;
  task.reader = platform::read_binary_file((folder / options_file).string(), options) &&
                options.find(reader_option) != std::string::npos;
  return task;
}

bool write_task_folder(const std::string& folder, const std::string& plugin, const protocol::Form& form,
                       bool reader) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::string params = folder + "/" + protocol::params_file_name;
  std::string options = folder + "/" + options_file;
  if (!platform::write_text_file(params + ".new", protocol::write_form(form)) ||
      !platform::write_binary_file(folder + "/" + plugin_file, plugin + "\n") ||
      !(reader ? platform::write_binary_file(options, reader_option)
               : platform::remove_file(options) || !platform::file_exists(options)))
    return false;
  std::filesystem::rename(params + ".new", params, error);
  return !error;
}

std::string plugin_of_program_file(const std::string& program_file) {
  std::string name = program_file;
  if (name.size() > 4) {
    if (platform::ends_with_ignoring_ascii_case(name, ".exe")) name.resize(name.size() - 4);
  }
  return name;
}

std::vector<SavedTaskFile> saved_tasks(const std::string& folder) {
  std::vector<SavedTaskFile> tasks;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (entry.is_directory(error)) {
      if (platform::file_exists((entry.path() / protocol::params_file_name).string()))
        tasks.push_back(read_task_folder(entry.path().string()));
    } else if (entry.is_regular_file(error)) {
      tasks.push_back(task_file(entry.path()));
    }
  }
  std::sort(tasks.begin(), tasks.end(),
            [](const SavedTaskFile& a, const SavedTaskFile& b) { return a.name < b.name; });
  return tasks;
}

}  // namespace host
