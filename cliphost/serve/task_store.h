// Saved tasks: a named, filled-in form kept in a task folder of its own under the tasks
// folder (its layout is the engine's, host/saved_tasks.h), the folder named after the task.
#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "protocol/form.h"

namespace cliphost::serve {

inline constexpr std::size_t max_task_name = 64;  // bytes, after trimming blanks

// The folder name of a task name: letters, digits, blank, "-" and "_" stay, every other
// byte becomes "%XX" (so "/", "." and ".." never reach the file system, and the name
// can be read back). Blanks around the name are dropped first. An empty or too long name
// fails.
platform::Result<std::string> task_file_name(std::string_view name);
// The task name of a folder name, if the folder name is exactly what task_file_name makes.
std::optional<std::string> task_name_of_file(std::string_view file);

struct SavedTask {
  std::string name;
  std::string file;  // the folder name under the tasks folder
  std::string plugin;
  protocol::Form form;
  bool reader = false;  // the reader view (cliphost run --reader)
};

class TaskStore {
 public:
  explicit TaskStore(std::string folder) : folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }
  // Every readable task, by name. Folders that are not tasks are passed over.
  std::vector<SavedTask> list() const;
  std::optional<SavedTask> load(std::string_view file) const;
  // Saves under `name` and gives the folder name saved under; with `replace` false an
  // existing task of that name is kept and the save refused.
  platform::Result<std::string> save(std::string_view name, const std::string& plugin,
                                     const protocol::Form& form, bool replace, bool reader = false);
  platform::Status remove(std::string_view file);

 private:
  std::optional<SavedTask> load_unlocked(std::string_view file) const;
  std::string folder_;
  mutable std::mutex mutex_;
};

}  // namespace cliphost::serve
