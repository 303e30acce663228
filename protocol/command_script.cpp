// Reading HTTP, MESSAGE, RETURN, MAKEDOC, MAKEFOLIO, UNZIP, INSTALL, DONE and "ERROR: ".
#include "protocol/command_script.h"

#include <optional>

namespace plugin {
namespace {

constexpr std::string_view error_prefix = "ERROR: ";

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
};

std::optional<CommandKind> kind_of(std::string_view word) {
  for (const CommandWord& entry : command_words)
    if (word == entry.word) return entry.kind;
  return std::nullopt;
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Cuts the last blank-separated word off `text`.
std::string_view take_last_word(std::string_view& text) {
  text = trim_blanks(text);
  std::size_t blank = text.find_last_of(" \t");
  std::string_view word = blank == std::string_view::npos ? text : text.substr(blank + 1);
  text = blank == std::string_view::npos ? std::string_view() : text.substr(0, blank);
  return word;
}

// HTTP source result [-o], the source bare or in double quotes. Read from the right, so a
// source may hold blanks.
bool parse_http(std::string_view arguments, Command& command, std::string& problem) {
  std::string_view rest = arguments;
  std::string_view word = take_last_word(rest);
  if (word == "-o") {
    command.option = "-o";
    word = take_last_word(rest);
  }
  command.file = std::string(word);
  rest = trim_blanks(rest);
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
    rest = rest.substr(1, rest.size() - 2);
  command.source = std::string(rest);
  if (command.source.empty() || command.file.empty()) {
    problem = "HTTP needs a source and a result file name";
    return false;
  }
  return true;
}

// MAKEDOC file "name" [/t|-t] and MAKEFOLIO file "name". The name runs from the first
// double quote to the last one on the line, so a quote inside the name survives.
bool parse_build(std::string_view arguments, Command& command, std::string& problem) {
  std::size_t open = arguments.find('"');
  std::size_t close = arguments.rfind('"');
  if (open == std::string_view::npos || close == open) {
    problem = std::string(command_word(command.kind)) +
              " needs a file name and a database name in double quotes";
    return false;
  }
  command.file = std::string(trim_blanks(arguments.substr(0, open)));
  command.text = std::string(arguments.substr(open + 1, close - open - 1));
  std::string_view option = trim_blanks(arguments.substr(close + 1));
  if (command.file.empty() || command.file.find_first_of(" \t") != std::string::npos) {
    problem = std::string(command_word(command.kind)) + " needs one file name before the name";
    return false;
  }
  bool doc_option = command.kind == CommandKind::make_doc &&
                    (option == "/t" || option == "-t" || option == "/T" || option == "-T");
  if (!option.empty() && !doc_option) {
    problem = "unknown option \"" + std::string(option) + "\" after the database name";
    return false;
  }
  command.option = std::string(option);
  return true;
}

bool parse_arguments(std::string_view arguments, Command& command, std::string& problem) {
  switch (command.kind) {
    case CommandKind::http:
      return parse_http(arguments, command, problem);
    case CommandKind::message:
      command.text = std::string(arguments);
      return true;
    case CommandKind::again:
    case CommandKind::done:
      if (!trim_blanks(arguments).empty()) {
        problem = std::string(command_word(command.kind)) + " takes no arguments";
        return false;
      }
      return true;
    case CommandKind::make_doc:
    case CommandKind::make_folio:
      return parse_build(arguments, command, problem);
    case CommandKind::unzip:
    case CommandKind::install:
      command.file = std::string(trim_blanks(arguments));
      if (command.file.empty()) {
        problem = std::string(command_word(command.kind)) + " needs a file name";
        return false;
      }
      return true;
  }
  return false;
}

}  // namespace

const char* command_word(CommandKind kind) {
  for (const CommandWord& entry : command_words)
    if (entry.kind == kind) return entry.word;
  return "?";
}

bool parse_command_script(std::string_view text, CommandScript& script, std::string& problem) {
  script = {};
  if (text.substr(0, error_prefix.size()) == error_prefix) {
    script.is_error = true;
    std::size_t end = text.find_first_of("\r\n");
    script.error_line = std::string(text.substr(0, end));
    return true;
  }
  int line_number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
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
      if (parse_arguments(arguments, command, what)) {
        script.commands.push_back(std::move(command));
        continue;
      }
    }
    problem = "status.out line " + std::to_string(line_number) + ": " + what + " in \"" +
              std::string(line) + "\"";
    return false;
  }
  return true;
}

}  // namespace plugin
