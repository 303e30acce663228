// cliphost_completion_words TEMPLATE OUTPUT: writes the bash completion from its template,
// with the line "@OPTION_TABLE@" replaced by the commands and options of cliphost's own
// tables, so the completion offers exactly what cliphost reads.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cliphost/cliphost.h"
#include "cliphost/options/command_options.h"

namespace {

// NAME=(word word ...), the words of the rows `holds` picks.
template <typename Holds>
std::string bash_array(const char* name, Holds holds) {
  // Rows keep the order of the option table, and a space goes before each word but the first. If
  // no row is picked, the result is an empty array, NAME=().
  std::string line = std::string(name) + "=(";
  bool first = true;
  for (const cliphost::OptionHelp& row : cliphost::option_help()) {
    if (!holds(row)) continue;
    line += (first ? "" : " ") + row.name;
    first = false;
  }
  return line + ")\n";
}

// One option can stand in several arrays, as each asks a different question of the row: --out is a
// task option, a serve option, one with a value and one with a folder.
std::string option_table() {
  using cliphost::OptionHelp;
  std::string text = "_cliphost_commands=(";
  for (const char* command : cliphost::command_names)
    text += std::string(text.back() == '(' ? "" : " ") + command;
  text += ")\n";
  text += bash_array("_cliphost_task_options", [](const OptionHelp& o) {
    return (o.lines & cliphost::for_tasks) && !o.run_only;
  });
  text += bash_array("_cliphost_run_options", [](const OptionHelp& o) { return o.run_only; });
  text += bash_array("_cliphost_serve_options",
                     [](const OptionHelp& o) { return (o.lines & cliphost::for_serve) != 0; });
  text +=
      bash_array("_cliphost_valued_options", [](const OptionHelp& o) { return !o.value.empty(); });
  // Folder and file options are told by the exact value name in the option table, so renaming DIR
  // or FILE there empties these arrays.
  text +=
      bash_array("_cliphost_folder_options", [](const OptionHelp& o) { return o.value == "DIR"; });
  text +=
      bash_array("_cliphost_file_options", [](const OptionHelp& o) { return o.value == "FILE"; });
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: cliphost_completion_words TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::ostringstream text;
  std::string line;
  bool replaced = false;
  while (std::getline(in, line)) {
    // The marker must be the whole line; even a trailing space keeps it from matching.
    if (line == "@OPTION_TABLE@") {
      text << option_table();
      replaced = true;
    } else {
      text << line << "\n";
    }
  }
  // A template that cannot be opened never reaches its end, so eof tells it from one read through.
  // The output is opened only after this check, so a bad template leaves an existing output as it
  // was.
  if (!in.eof() || !replaced) {
    std::cerr << "cliphost_completion_words: cannot read " << argv[1] << " or no @OPTION_TABLE@\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text.str();
  // Flushing brings out a failed open or write before the exit status is chosen.
  return out.flush() ? 0 : 1;
}
