// Directive scanning.
#include "builders/foliopress/directives.h"

#include <string_view>

#include "builders/foliopress/line_reader.h"
#include "builders/foliopress/script_words.h"
#include "platform/ascii.h"
#include "platform/files.h"

namespace foliopress {
namespace {

// The line's second word, or, when it begins with a double quote, the text up to the
// next double quote (or to the line end), so values may hold blanks.
std::string_view directive_value(std::string_view line, std::size_t keyword_end) {
  Word word = next_word(line, keyword_end);
  if (word.text.empty() || word.text.front() != '"') return word.text;
  std::size_t open = static_cast<std::size_t>(word.text.data() - line.data());
  std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return trim_blanks(line.substr(open + 1));
  return line.substr(open + 1, close - open - 1);
}

}  // namespace

Directives scan_directives(const std::string& script_path) {
  Directives directives;
  std::string script;
  if (!platform::read_binary_file(script_path, script)) return directives;
  struct Target {
    std::string_view keyword;
    std::string Directives::*value;
  };
  const Target targets[] = {{"PNTFILE", &Directives::image_path},
                            {"OUTFILE", &Directives::output_path},
                            {"OUTNAME", &Directives::database_name}};
  LineReader reader(script);
  std::string line;
  while (reader.next(line)) {
    Word keyword = next_word(line, 0);
    for (const Target& target : targets) {
      if (!platform::equal_ignoring_ascii_case(keyword.text, target.keyword)) continue;
      std::string_view value = directive_value(line, keyword.end);
      if (value.size() <= directive_value_limit) directives.*target.value = std::string(value);
    }
  }
  return directives;
}

}  // namespace foliopress
