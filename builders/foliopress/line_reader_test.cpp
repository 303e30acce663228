// The line reader: kept line ends, skipped blank lines, Ctrl-Z, the lone last byte and
// the 9999-character limit.
#include "builders/foliopress/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace foliopress {
namespace {

std::vector<std::string> all_lines(std::string_view script) {
  LineReader reader(script);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  EXPECT_FALSE(reader.next(line));  // the end is final
  return lines;
}

TEST(FolioLineReader, SplitsAsTheScriptFormatSays) {
  struct Case {
    std::string script;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"A\nB\n", {"A\n", "B\n"}},
      {"A\r\n\r\n\nB\r\n", {"A\r", "B\r"}},
      {"\n\r\nA\n", {"A\n"}},  // no empty line, not even at the start
      {"A\nB", {"A\n"}},       // a lone last byte is not read
      {"A\nBC", {"A\n", "BC"}},
      {"X", {}},
      {"", {}},
      {"A\x1a"
       "B\nC\n",
       {"A", "B\n", "C\n"}},  // Ctrl-Z ends the line, reading goes on
      {"\x1a"
       "A\n",
       {}},  // Ctrl-Z first: end of input
      {"A\n\x1a"
       "B\n",
       {"A\n"}},
      {std::string("A\0B\nC\n", 6), {"A", "C\n"}},  // a NUL cuts the rest of its line
      {"  \t\n", {"  \t\n"}},                       // blanks make a line (a comment)
  };
  for (const Case& c : cases) EXPECT_EQ(all_lines(c.script), c.lines) << c.script;
}

TEST(FolioLineReader, LongestLineIs9999CharactersWithItsLineEnd) {
  std::string longest(9998, 'x');
  EXPECT_EQ(all_lines("A\n" + longest + "\nB\n"),
            (std::vector<std::string>{"A\n", longest + "\n", "B\n"}));
  // One more character ends the input where that line starts.
  EXPECT_EQ(all_lines("A\n" + longest + "x\nB\n"), std::vector<std::string>{"A\n"});
  // Without a line end 9999 characters still fit.
  EXPECT_EQ(all_lines(longest + "x"), std::vector<std::string>{longest + "x"});
}

}  // namespace
}  // namespace foliopress
