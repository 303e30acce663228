// The command script a plug-in leaves in status.out: the writer the plug-ins build it
// with, and the reader that turns it into commands the host can check as a whole before
// it carries out any of them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace protocol {

enum class CommandKind {
  http,
  message,
  again,
  make_doc,
  make_folio,
  unzip,
  install,
  done,
  recall,
  remember,
  missed
};

struct Command {
  CommandKind kind = CommandKind::done;
  int line = 0;         // line number in status.out, from 1
  std::string source;   // HTTP: address or local path, quotes removed
  std::string file;     // HTTP: result file; MAKEDOC/MAKEFOLIO: input; UNZIP: archive;
                        // INSTALL: path with an optional wildcard in its last part;
                        // RECALL: where the list goes; REMEMBER: where it is read from
  std::string text;     // MESSAGE, MISSED: the text; MAKEDOC/MAKEFOLIO: the database name;
                        // RECALL/REMEMBER: the name the list is kept under
  std::string option;   // MAKEDOC: "/t", "-t" or empty; HTTP: "-o", "-r" or empty
  bool quoted = false;  // HTTP: the source stands in double quotes

  bool operator==(const Command&) const = default;
};

struct CommandScript {
  bool is_error = false;   // the whole answer is one "ERROR: " line
  std::string error_line;  // that line, as written
  std::vector<Command> commands;

  bool operator==(const CommandScript&) const = default;
};

// Reads status.out's text (line ends already LF). Fails, naming the line and what is wrong
// with it, for an unknown command word or arguments that do not fit the command. Empty
// lines are passed over.
platform::Result<CommandScript> parse_command_script(std::string_view text);

const char* command_word(CommandKind kind);

// One command as its line, ending in "\n" (`line` is not used). Arguments are written as
// given: nothing is quoted or escaped beyond the double quotes the command's form has.
std::string write_command(const Command& command);
// The whole script: its "ERROR: " line as it is, or each command's line in order. A script
// that parse_command_script gave comes back the same when what this writes is read again
// (its line numbers then counting from 1).
std::string write_command_script(const CommandScript& script);

// How plug-ins build a script, one call a line:
//   CommandWriter().http("http://a.example/", "clip0000.tmp").message("Analyzing Page...")
//       .again().text() == "HTTP http://a.example/ clip0000.tmp\nMESSAGE Analyzing Page...\n"
//                          "RETURN\n"
class CommandWriter {
 public:
  // HTTP source file: the source as one bare word.
  CommandWriter& http(std::string_view source, std::string_view file);
  // HTTP "source" file [-o]: the source in double quotes (it may hold blanks); `dash_o`
  // adds the trailing word -o of the page clipper's first pass (what it asks is the host's
  // to decide).
  CommandWriter& http_quoted(std::string_view source, std::string_view file, bool dash_o = false);
  // HTTP "source" file -r: the fetched page is to become its article (the host's reader
  // view) before the plug-in reads it, whatever the task's own setting.
  CommandWriter& http_article(std::string_view source, std::string_view file);
  CommandWriter& message(std::string_view text);
  CommandWriter& again();  // RETURN
  // MAKEDOC file "name" [option], option "/t", "-t" or empty.
  CommandWriter& make_doc(std::string_view file, std::string_view name,
                          std::string_view option = {});
  CommandWriter& make_folio(std::string_view file, std::string_view name);
  CommandWriter& unzip(std::string_view archive);
  CommandWriter& install(std::string_view path);
  CommandWriter& done();
  // RECALL "name" file: the host writes the identities it keeps under `name` (items
  // delivered by earlier runs, one a line) into the working file, empty when none.
  CommandWriter& recall(std::string_view name, std::string_view file);
  // REMEMBER "name" file: once the script has reached DONE with every build and install
  // done, the host adds the file's identities to those it keeps under `name`.
  CommandWriter& remember(std::string_view name, std::string_view file);
  // MISSED text: a page or file the plug-in was given but could not use; the host shows
  // the text and counts a missed page.
  CommandWriter& missed(std::string_view text);

  const std::string& text() const { return text_; }

 private:
  CommandWriter& add(const Command& command);
  std::string text_;
};

}  // namespace protocol
