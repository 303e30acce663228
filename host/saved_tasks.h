// The saved tasks of a folder, for "cliphost run-all": serve's task folders and the files
// "cliphost run --save-task" writes; and the task folder's layout, written and read here
// only:
//   TASKS/Morning news/params.in   the form in the form language, CR LF (as params.in)
//   TASKS/Morning news/plugin      the plug-in's name and a line end
//   TASKS/Morning news/options     host options, one a line ("reader"); absent when none
// so `cliphost run PLUGIN --task "TASKS/Morning news/params.in"` runs it too.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"
#include "protocol/form.h"

namespace host {

struct SavedTaskFile {
  std::string name;         // the folder's or the file's name
  std::string params_path;  // the saved form, as params.in
  std::string params;       // its text (LF line ends), read when the task was read
  std::string plugin;       // empty when it cannot be told, with `problem` set
  bool reader = false;      // serve's NAME/options holds the line "reader"
  std::string problem;
};

// Every saved task in `folder`, sorted by name:
//   NAME/params.in with NAME/plugin   serve's layout: the plugin file names the plug-in
//   NAME (a file)                     a --save-task file: the plug-in is the program its
//                                     form's UPDATE block names ("pagegrab.exe")
// Names starting with "." are passed over, and so are folders without a params.in. A user
// or a page may have planted anything there: each file is read only when it is a regular
// file reached without leaving `folder` (no link out of it) and within a size cap.
std::vector<SavedTaskFile> saved_tasks(const std::string& folder);

inline constexpr std::uint64_t max_saved_form_bytes = 4u << 20;  // a form of 50 full pages fits
inline constexpr std::uint64_t max_saved_note_bytes = 4096;      // the plugin and options files

// The task kept in the folder `name` of the tasks folder `tasks`, read as above.
SavedTaskFile read_task_folder(const std::string& tasks, const std::string& name);
// Writes the task folder `folder` (made when missing). Each file is put there whole, the
// form last (a task is never left half written), and a symbolic link planted in a file's
// place is replaced, never written through; a folder that is itself a link is not written
// at all. Fails ("cannot write the task in FOLDER") when a file cannot be written.
platform::Status write_task_folder(const std::string& folder, const std::string& plugin,
                                   const protocol::Form& form, bool reader);

// The plug-in an UPDATE block's program file stands for: "pagegrab.exe" is "pagegrab".
std::string plugin_of_program_file(const std::string& program_file);

}  // namespace host
