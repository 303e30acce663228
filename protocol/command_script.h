// The command script a plug-in leaves in status.out, read into commands the host can
// check as a whole before it carries out any of them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plugin {

enum class CommandKind { http, message, again, make_doc, make_folio, unzip, install, done };

struct Command {
  CommandKind kind = CommandKind::done;
  int line = 0;        // line number in status.out, from 1
  std::string source;  // HTTP: address or local path, quotes removed
  std::string file;    // HTTP: result file; MAKEDOC/MAKEFOLIO: input; UNZIP: archive;
                       // INSTALL: path with an optional wildcard in its last part
  std::string text;    // MESSAGE: the text; MAKEDOC/MAKEFOLIO: the database name
  std::string option;  // MAKEDOC: "/t", "-t" or empty; HTTP: "-o" or empty
};

struct CommandScript {
  bool is_error = false;   // the whole answer is one "ERROR: " line
  std::string error_line;  // that line, as written
  std::vector<Command> commands;
};

// Reads status.out's text (line ends already LF). False, with `problem` naming the line
// and what is wrong with it, for an unknown command word or arguments that do not fit the
// command. Empty lines are passed over.
bool parse_command_script(std::string_view text, CommandScript& script, std::string& problem);

const char* command_word(CommandKind kind);

}  // namespace plugin
