// The textpress program: batch and interactive modes, the settings of one run, and the
// build itself, which the host also calls for a MAKEDOC line.
#pragma once
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "builders/textpress/lock.h"

namespace textpress {

// The usage text shown for a short command line or a bad option.
inline constexpr const char* usage_text =
    "Usage: textpress [<infile> <outfile> <dbname> [options]]\n"
    "\t /t            = Use Pelagra Creator ID\n"
    "\t /p <password> = Password protect doc\n"
    "\t /P <password> = Password, needed once\n";

inline constexpr std::size_t max_setting_length = 255;  // paths, name and password
inline constexpr std::size_t max_doc_name_length = 31;

struct ConsoleStreams {
  std::FILE* in;   // interactive answers
  std::FILE* out;  // prompts, the file-mode report and closing line; the database in STDOUT mode
  std::FILE* err;  // banner, usage, "ERROR:" lines and progress
};

struct DocSettings {
  std::string source_path;
  std::string target_path;  // "STDOUT" (exactly) builds the database in memory for `out`
  std::string doc_name;     // as typed: decoded and cut when the database is made
  bool pelagra_creator = false;
  LockMode lock_mode = LockMode::none;
  std::string password;             // as typed
  bool stdout_mode_allowed = true;  // false: a target named STDOUT is an ordinary file
  bool keep_bytes = false;          // "/r": source, name and password as they are, never translated
  const std::atomic<bool>* cancel = nullptr;  // a caller's cancel flag: the build stops, unwritten
};

// The whole program: `arguments` is the argument vector including the invocation name.
// Returns the exit status: 0 for a clean run and for the usage text, 1 for a run that
// printed an "ERROR:" line and went on to its end (or a lock option without a password),
// 5 for a fatal error.
int run_textpress(const std::vector<std::string>& arguments, const ConsoleStreams& streams);

// Steps 3 to 9 of a run with gathered settings: decode and cut the name, create the
// database, encode the source into it, and in STDOUT mode write the image to `out`.
// `report` gets the closing "Wrote header plus ..." line.
int build_doc_database(const DocSettings& settings, std::FILE* out, std::FILE* progress,
                       std::FILE* report);

// What a MAKEDOC line asks for: the text file `text_path` into the database file
// `output_path` (always a file, never STDOUT mode) named `doc_name`, with the creator
// of `option` ("/t" or "-t" for Pelagra, empty for the public format). Every message
// goes to `progress`. Returns 0, 1 or 5 as run_textpress does.
int make_doc_database(const std::string& text_path, const std::string& doc_name,
                      const std::string& option, const std::string& output_path,
                      std::FILE* progress, const std::atomic<bool>* cancel = nullptr);

}  // namespace textpress
