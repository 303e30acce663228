// Task names as folder names, and the task folders read, written and removed.
#include "cliphost/serve/task_store.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cliphost/serve/html.h"
#include "host/saved_tasks.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "protocol/exchange_files.h"

namespace cliphost::serve {
namespace {

// Turns task names into folder names and back by percent encoding, and keeps each task in a folder
// of its own. Callers take a folder name from save or list and hand it to load or remove; both go
// through load_unlocked, which accepts only a name that encodes back to itself, so a path such as
// "../x" is refused before the disk is touched. The mutex is taken once per public call and
// load_unlocked expects it held, since std::mutex cannot be locked twice by one thread.
bool kept_in_file_name(char character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
         (character >= '0' && character <= '9') || character == ' ' || character == '-' ||
         character == '_';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string encoded(std::string_view name) { return percent_encoded(name, kept_in_file_name); }

std::string task_folder(const std::string& folder, std::string_view file) {
  return folder + "/" + std::string(file);
}

}  // namespace

platform::Result<std::string> task_file_name(std::string_view name) {
  name = trimmed(name);
  // Tested after trimming, so a name of blanks alone counts as empty.
  if (name.empty()) return platform::Failure{"a task needs a name"};
  // The limit counts bytes before encoding; the folder name can be three times as long, 192
  // characters for 64 bytes of "/".
  if (name.size() > max_task_name)
    return platform::Failure{"a task name has at most " + std::to_string(max_task_name) +
                             " characters"};
  return encoded(name);
}

std::optional<std::string> task_name_of_file(std::string_view file) {
  std::string name;
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] != '%') {
      name += file[i];
      continue;
    }
    // A "%" needs two more characters: for "%2" i is 0 and 0 + 2 >= 2, so it is refused before
    // file[i + 2] is read.
    if (i + 2 >= file.size()) return std::nullopt;
    int high = hex_value(file[i + 1]), low = hex_value(file[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    name += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // Encoding the decoded name again must give the same text, so a task has one folder name only:
  // "%41" decodes to "A", which encodes as "A", and is refused.
  platform::Result<std::string> again = task_file_name(name);
  if (!again || *again != file) return std::nullopt;
  return name;
}

std::optional<SavedTask> TaskStore::load_unlocked(std::string_view file) const {
  std::optional<std::string> name = task_name_of_file(file);
  if (!name) return std::nullopt;
  // Planted files are read only inside the tasks folder, regular and small (a FIFO or a
  // link to /dev/zero there would hang or fill the home page).
  host::SavedTaskFile kept = host::read_task_folder(folder_, std::string(file));
  if (!kept.problem.empty()) return std::nullopt;
  protocol::ParsedForm parsed = protocol::parse_form(kept.params);
  if (!parsed.complete()) return std::nullopt;
  return SavedTask{*name, std::string(file), kept.plugin, std::move(parsed.form), kept.reader};
}

std::optional<SavedTask> TaskStore::load(std::string_view file) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return load_unlocked(file);
}

std::vector<SavedTask> TaskStore::list() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<SavedTask> tasks;
  std::error_code error;
  // (increment with an error code: a folder that cannot be read ends the list, no throw)
  for (std::filesystem::directory_iterator item(folder_, error), end; !error && item != end;
       item.increment(error)) {
    // symlink_status does not follow links, so a link to a folder is passed over like a plain
    // file.
    if (item->symlink_status(error).type() != std::filesystem::file_type::directory) continue;
    std::optional<SavedTask> task = load_unlocked(item->path().filename().string());
    if (task) tasks.push_back(std::move(*task));
  }
  // Directory order is unspecified. The sort is by bytes, so capitals come before small letters.
  std::sort(tasks.begin(), tasks.end(),
            [](const SavedTask& a, const SavedTask& b) { return a.name < b.name; });
  return tasks;
}

platform::Result<std::string> TaskStore::save(std::string_view name, const std::string& plugin,
                                              const protocol::Form& form, bool replace,
                                              bool reader) {
  platform::Result<std::string> folder_name = task_file_name(name);
  if (!folder_name) return folder_name;
  // Held over both the existence check and the write, so two saves of one new name through this
  // store cannot both find it free.
  std::lock_guard<std::mutex> lock(mutex_);
  std::string folder = task_folder(folder_, *folder_name);
  std::error_code error;
  // An existing folder blocks the save even when load would not accept it as a task.
  if (!replace && std::filesystem::exists(folder, error))
    return platform::Failure{"there is a task named \"" + std::string(trimmed(name)) +
                             "\" already"};
  if (platform::Status written = host::write_task_folder(folder, plugin, form, reader); !written)
    return platform::Failure{written.message()};
  return folder_name;
}

platform::Status TaskStore::remove(std::string_view file) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only a folder that loads as a task gets as far as remove_all; any other folder, or a name that
  // is no encoded task name, is refused here.
  if (!load_unlocked(file)) return platform::Failure{"there is no such task"};
  std::error_code error;
  std::filesystem::remove_all(task_folder(folder_, file), error);
  if (error) return platform::Failure{"cannot remove the task: " + error.message()};
  return {};
}

}  // namespace cliphost::serve
