// The saved tasks of a folder, for "cliphost run-all": serve's task folders and the files
// "cliphost run --save-task" writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct SavedTaskFile {
  std::string name;         // the folder's or the file's name
  std::string params_path;  // the saved form, as params.in
  std::string params;       // its text, read when the folder was listed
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
inline constexpr std::uint64_t max_saved_form_bytes = 4u << 20;  // a form of 50 full pages fits
inline constexpr std::uint64_t max_saved_note_bytes = 4096;      // the plugin and options files
std::vector<SavedTaskFile> saved_tasks(const std::string& folder);

// The plug-in an UPDATE block's program file stands for: "pagegrab.exe" is "pagegrab".
std::string plugin_of_program_file(const std::string& program_file);

}  // namespace host
