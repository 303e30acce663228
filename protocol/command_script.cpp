// Writing and reading HTTP, MESSAGE, RETURN, MAKEDOC, MAKEFOLIO, UNZIP, INSTALL, DONE,
// RECALL, REMEMBER, MISSED and "ERROR: ".
#include "protocol/command_script.h"

#include <optional>

#include "protocol/exchange_files.h"

namespace protocol {
namespace {

// Converts command scripts from text to Command records and back. parse_command_script splits the
// text into lines, looks up the first word of each in command_words and has parse_arguments pick
// the parser for that kind; the first bad line fails the whole script. write_command goes the
// other way with the same table, and CommandWriter appends its lines in call order. A text that
// starts with "ERROR: " skips the commands and is kept as a single error line.
constexpr std::string_view error_prefix = "ERROR: ";

// One row serves both directions, word to kind and kind to word. A new kind needs a row here and a
// case in both parse_arguments and write_command.
struct CommandWord {
  const char* word;
  CommandKind kind;
};
constexpr CommandWord command_words[] = {
    {"HTTP", CommandKind::http},
    {"MESSAGE", CommandKind::message},
    {"RETURN", CommandKind::again},
    {"MAKEDOC", CommandKind::make_doc},
    {"MAKEFOLIO", CommandKind::make_folio},
    {"UNZIP", CommandKind::unzip},
    {"INSTALL", CommandKind::install},
    {"DONE", CommandKind::done},
    {"RECALL", CommandKind::recall},
    {"REMEMBER", CommandKind::remember},
    {"MISSED", CommandKind::missed},
};

// The match is exact and case-sensitive, so "http" finds nothing and is reported as an unknown
// command.
std::optional<CommandKind> kind_of(std::string_view word) {
  for (const CommandWord& entry : command_words)
    if (word == entry.word) return entry.kind;
  return std::nullopt;
}

// A CR at the edge of an argument counts as a blank: it is line-end debris, and a name
// ending in one could not be written back (the reader drops CRs at line ends).
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The result is a view into the caller's characters and must not outlive them. Text of blanks
// alone gives an empty view.
std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Cuts the last blank-separated word off `text`.
std::string_view take_last_word(std::string_view& text) {
  // Trimming first keeps a trailing blank from yielding an empty word: "a b c " gives "c" and
  // leaves "a b". A single word is returned whole and leaves nothing.
  text = trim_blanks(text);
  std::size_t blank = text.find_last_of(" \t");
  std::string_view word = blank == std::string_view::npos ? text : text.substr(blank + 1);
  text = blank == std::string_view::npos ? std::string_view() : text.substr(0, blank);
  return word;
}

// HTTP source result [-o|-r], the source bare or in double quotes. Read from the right, so
// a source may hold blanks.
platform::Status parse_http(std::string_view arguments, Command& command) {
  // For "my page.htm out.tmp -o" the words come off as "-o", then "out.tmp", and what is left, "my
  // page.htm", is the source.
  std::string_view rest = arguments;
  std::string_view word = take_last_word(rest);
  // The option is looked for in last place alone, so a last word of "-o" or "-r" is never taken as
  // the result file.
  if (word == "-o" || word == "-r") {
    command.option = std::string(word);
    word = take_last_word(rest);
  }
  command.file = std::string(word);
  rest = trim_blanks(rest);
  // The size check keeps a lone double quote from counting as both the opening and the closing
  // one. The quotes are cut off here, and the flag lets write_command put them back.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
    rest = rest.substr(1, rest.size() - 2);
    command.quoted = true;
  }
  command.source = std::string(rest);
  // A single argument ends up as the file and leaves the source empty, so "HTTP page.htm" is
  // refused here.
  if (command.source.empty() || command.file.empty())
    return platform::Failure{"HTTP needs a source and a result file name"};
  return {};
}

// MAKEDOC file "name" [/t|-t] and MAKEFOLIO file "name". The name runs from the first
// double quote to the last one on the line, so a quote inside the name survives.
platform::Status parse_build(std::string_view arguments, Command& command) {
  // In foolout.tmp "My "old" list" /t the outer quotes bound the name, which becomes My "old"
  // list, and "/t" is left as the option. With one quote on the line both searches find the same
  // place, which is refused.
  std::size_t open = arguments.find('"');
  std::size_t close = arguments.rfind('"');
  if (open == std::string_view::npos || close == open)
    return platform::Failure{std::string(command_word(command.kind)) +
                             " needs a file name and a database name in double quotes"};
  command.file = std::string(trim_blanks(arguments.substr(0, open)));
  command.text = std::string(arguments.substr(open + 1, close - open - 1));
  std::string_view option = trim_blanks(arguments.substr(close + 1));
  if (command.file.empty() || command.file.find_first_of(" \t") != std::string::npos)
    return platform::Failure{std::string(command_word(command.kind)) +
                             " needs one file name before the name"};
  // MAKEFOLIO takes no option, so text after its name is an error. For MAKEDOC the spelling is
  // stored as read, and "/T" is written back as "/T".
  bool doc_option = command.kind == CommandKind::make_doc &&
                    (option == "/t" || option == "-t" || option == "/T" || option == "-T");
  if (!option.empty() && !doc_option)
    return platform::Failure{"unknown option \"" + std::string(option) +
                             "\" after the database name"};
  command.option = std::string(option);
  return {};
}

// RECALL "name" file and REMEMBER "name" file: the name from the first double quote to the
// last, then one file name.
platform::Status parse_kept_list(std::string_view arguments, Command& command) {
  // The order is the reverse of parse_build: nothing but blanks may stand before the name, and the
  // file follows it.
  std::size_t open = arguments.find('"');
  std::size_t close = arguments.rfind('"');
  std::string_view before = open == std::string_view::npos ? arguments : arguments.substr(0, open);
  if (open == std::string_view::npos || close == open || !trim_blanks(before).empty())
    return platform::Failure{std::string(command_word(command.kind)) +
                             " needs a name in double quotes and a file name"};
  command.text = std::string(arguments.substr(open + 1, close - open - 1));
  command.file = std::string(trim_blanks(arguments.substr(close + 1)));
  // An empty name is refused here, while parse_build accepts one.
  if (command.text.empty() || command.file.empty() ||
      command.file.find_first_of(" \t") != std::string::npos)
    return platform::Failure{std::string(command_word(command.kind)) +
                             " needs a name and one file name after it"};
  return {};
}

// Needs command.kind to be set already, since it selects the parser and names the command in the
// error texts.
platform::Status parse_arguments(std::string_view arguments, Command& command) {
  switch (command.kind) {
    case CommandKind::http:
      return parse_http(arguments, command);
    case CommandKind::message:
    case CommandKind::missed:
      // The text is kept untrimmed and may be empty, so blanks inside and around a message
      // survive.
      command.text = std::string(arguments);
      return {};
    case CommandKind::recall:
    case CommandKind::remember:
      return parse_kept_list(arguments, command);
    case CommandKind::again:
    case CommandKind::done:
      if (!trim_blanks(arguments).empty())
        return platform::Failure{std::string(command_word(command.kind)) + " takes no arguments"};
      return {};
    case CommandKind::make_doc:
    case CommandKind::make_folio:
      return parse_build(arguments, command);
    case CommandKind::unzip:
    case CommandKind::install:
      command.file = std::string(trim_blanks(arguments));
      if (command.file.empty())
        return platform::Failure{std::string(command_word(command.kind)) + " needs a file name"};
      return {};
  }
  return platform::Failure{"unknown command"};
}

}  // namespace

// Gives "?" for a kind that has no row in the table. Both the error texts and write_command take
// their word from here.
const char* command_word(CommandKind kind) {
  for (const CommandWord& entry : command_words)
    if (entry.kind == kind) return entry.word;
  return "?";
}

platform::Result<CommandScript> parse_command_script(std::string_view text) {
  CommandScript script;
  // The prefix counts at the very start of the text alone; further down, a line with it is parsed
  // as a command and fails.
  if (text.substr(0, error_prefix.size()) == error_prefix) {
    script.is_error = true;
    // Without a line end the search gives npos, and substr then takes the whole text. Whatever
    // follows the first line is dropped.
    std::size_t end = text.find_first_of("\r\n");
    script.error_line = std::string(text.substr(0, end));
    return script;
  }
  int line_number = 0;
  for (const std::string& text_line : split_lines(text)) {
    std::string_view line = text_line;
    // Counted before empty lines are skipped, so the number in a failure matches the line's place
    // in the text.
    ++line_number;
    if (line.empty()) continue;
    // One space ends the command word, and further spaces stay in the arguments: "MESSAGE  hi"
    // with two spaces gives the text " hi". A tab does not end the word.
    std::size_t blank = line.find(' ');
    std::string_view word = line.substr(0, blank);
    std::string_view arguments =
        blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    std::optional<CommandKind> kind = kind_of(word);
    std::string what;
    Command command;
    command.line = line_number;
    if (!kind) {
      what = "unknown command \"" + std::string(word) + "\"";
    } else {
      command.kind = *kind;
      platform::Status parsed = parse_arguments(arguments, command);
      if (parsed) {
        script.commands.push_back(std::move(command));
        continue;
      }
      what = parsed.message();
    }
    return platform::Failure{"status.out line " + std::to_string(line_number) + ": " + what +
                             " in \"" + std::string(line) + "\""};
  }
  return script;
}

// Writes the fields in the order the parsers expect, each after one blank, and ends the line with
// "\n". Nothing is checked here: an empty file name or a line break in a text is written as it
// stands.
std::string write_command(const Command& command) {
  std::string line = command_word(command.kind);
  auto add = [&line](std::string_view part) {
    line += ' ';
    line += part;
  };
  switch (command.kind) {
    case CommandKind::http:
      // The quotes come from the flag, so the source itself must be passed without them.
      add(command.quoted ? "\"" + command.source + "\"" : command.source);
      add(command.file);
      if (!command.option.empty()) add(command.option);
      break;
    case CommandKind::message:
    case CommandKind::missed:
      add(command.text);
      break;
    case CommandKind::recall:
    case CommandKind::remember:
      add("\"" + command.text + "\"");
      add(command.file);
      break;
    case CommandKind::make_doc:
    case CommandKind::make_folio:
      add(command.file);
      add("\"" + command.text + "\"");
      if (!command.option.empty()) add(command.option);
      break;
    case CommandKind::unzip:
    case CommandKind::install:
      add(command.file);
      break;
    case CommandKind::again:
    case CommandKind::done:
      break;
  }
  line += '\n';
  return line;
}

// An error script is its line alone, with no "\n" added, and its commands are ignored.
std::string write_command_script(const CommandScript& script) {
  if (script.is_error) return script.error_line;
  std::string text;
  for (const Command& command : script.commands) text += write_command(command);
  return text;
}

// Returning the writer itself is what lets calls be chained; the order of the calls is the order
// of the lines.
CommandWriter& CommandWriter::add(const Command& command) {
  text_ += write_command(command);
  return *this;
}

// Designated initializers must follow the order in which Command declares its fields. Those left
// out keep their defaults, here no option and no quotes.
CommandWriter& CommandWriter::http(std::string_view source, std::string_view file) {
  return add({.kind = CommandKind::http, .source = std::string(source), .file = std::string(file)});
}

// Without dash_o the option is empty and write_command leaves it out.
CommandWriter& CommandWriter::http_quoted(std::string_view source, std::string_view file,
                                          bool dash_o) {
  return add({.kind = CommandKind::http,
              .source = std::string(source),
              .file = std::string(file),
              .option = dash_o ? "-o" : "",
              .quoted = true});
}

CommandWriter& CommandWriter::message(std::string_view text) {
  return add({.kind = CommandKind::message, .text = std::string(text)});
}

CommandWriter& CommandWriter::again() { return add({.kind = CommandKind::again}); }

// An empty option adds nothing after the name. Others are not checked here, and parse_build
// accepts just "/t", "-t" and their capital forms.
CommandWriter& CommandWriter::make_doc(std::string_view file, std::string_view name,
                                       std::string_view option) {
  return add({.kind = CommandKind::make_doc,
              .file = std::string(file),
              .text = std::string(name),
              .option = std::string(option)});
}

CommandWriter& CommandWriter::make_folio(std::string_view file, std::string_view name) {
  return add(
      {.kind = CommandKind::make_folio, .file = std::string(file), .text = std::string(name)});
}

CommandWriter& CommandWriter::unzip(std::string_view archive) {
  return add({.kind = CommandKind::unzip, .file = std::string(archive)});
}

CommandWriter& CommandWriter::install(std::string_view path) {
  return add({.kind = CommandKind::install, .file = std::string(path)});
}

CommandWriter& CommandWriter::done() { return add({.kind = CommandKind::done}); }

// Differs from http_quoted in its fixed "-r" option.
CommandWriter& CommandWriter::http_article(std::string_view source, std::string_view file) {
  return add({.kind = CommandKind::http,
              .source = std::string(source),
              .file = std::string(file),
              .option = "-r",
              .quoted = true});
}

// The name goes into text and the file into file, and write_command puts the name first: RECALL
// "name" file.
CommandWriter& CommandWriter::recall(std::string_view name, std::string_view file) {
  return add({.kind = CommandKind::recall, .file = std::string(file), .text = std::string(name)});
}

CommandWriter& CommandWriter::remember(std::string_view name, std::string_view file) {
  return add({.kind = CommandKind::remember, .file = std::string(file), .text = std::string(name)});
}

// The text is written without quotes and runs to the end of the line, so it must not hold a line
// break.
CommandWriter& CommandWriter::missed(std::string_view text) {
  return add({.kind = CommandKind::missed, .text = std::string(text)});
}

}  // namespace protocol
