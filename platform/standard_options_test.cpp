// Which command lines are taken as --help or --version, and what they print.
#include "platform/standard_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Runs a table of command lines through answer_standard_option, each with a fresh string stream,
// and compares both the status and the exact text written. Rows that are not taken expect no
// status and no output, which covers a wrong count, wrong case, a short form and a longer word.
struct Case {
  std::vector<const char*> arguments;  // after the program name
  std::string usage;
  std::optional<int> status;
  std::string output;
};

TEST(StandardOptions, OnlyAnExactSoleArgumentIsTaken) {
  const std::string version = "tool (Quorvane desktop kit) " KIT_VERSION "\n";
  const Case cases[] = {
      {{"--version"}, "Usage: tool FILE\n", 0, version},
      {{"--help"}, "Usage: tool FILE\n", 0, "Usage: tool FILE\n"},
      {{"--help"}, "usage: tool /u", 0, "usage: tool /u\n"},  // a line end is added
      {{}, "Usage: tool FILE\n", std::nullopt, ""},
      {{"--help", "x"}, "Usage: tool FILE\n", std::nullopt, ""},
      {{"x", "--version"}, "Usage: tool FILE\n", std::nullopt, ""},
      {{"--HELP"}, "Usage: tool FILE\n", std::nullopt, ""},
      {{"-h"}, "Usage: tool FILE\n", std::nullopt, ""},
      {{"--versions"}, "Usage: tool FILE\n", std::nullopt, ""},
  };
  for (const Case& test : cases) {
    // The name fills argv[0], so an empty list gives argc 1 and {"--help", "x"} gives 3; both fail
    // the count.
    std::vector<const char*> argv{"tool"};
    argv.insert(argv.end(), test.arguments.begin(), test.arguments.end());
    std::ostringstream out;
    std::optional<int> status = platform::answer_standard_option(
        static_cast<int>(argv.size()), argv.data(), "tool", test.usage, out);
    SCOPED_TRACE(test.arguments.empty() ? "(none)" : test.arguments[0]);
    // An empty optional never equals 0, so "not taken" cannot pass for success.
    EXPECT_EQ(status, test.status);
    EXPECT_EQ(out.str(), test.output);
  }
}

}  // namespace
