// The option table read for cliphost and for cliphost serve: which line takes which option.
#include "cliphost/options/command_options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace host {
namespace {

struct Case {
  CommandLine line;
  std::vector<std::string> arguments;
  const char* message;  // empty when the line is read
};

TEST(CommandOptions, EachLineTakesItsOwnOptions) {
  const Case cases[] = {
      {for_serve, {"--port", "0", "--tasks", "t", "--out", "o", "--plugins", "p"}, ""},
      {for_serve, {"--verbose"}, "cliphost serve: unknown argument --verbose\n"},
      {for_serve, {"--set", "A=1"}, "cliphost serve: unknown argument --set\n"},
      {for_serve, {"run"}, "cliphost serve: unknown argument run\n"},
      {for_serve,
       {"--port", "65536"},
       "cliphost serve: --port takes a number from 0 to 65535, not \"65536\"\n"},
      {for_tasks, {"run", "x", "--set", "--verbose", "--out", "o", "--plugins", "p"}, ""},
      {for_tasks, {"--port", "1"}, "cliphost: unknown option --port\n"},
      {for_tasks, {"--tasks", "t"}, "cliphost: unknown option --tasks\n"},
      {for_tasks, {"--timeout=5"}, "cliphost: unknown option --timeout=5\n"},
      {for_tasks,
       {"--min-free", "0", "--timeout", "0"},
       "cliphost: --timeout takes a number of seconds from 1 to 86400, not \"0\"\n"},
      {for_tasks, {"--parallel"}, "cliphost: --parallel needs a value\n"},
  };
  for (const Case& c : cases) {
    CommandOptions options;
    std::ostringstream err;
    bool read = parse_command_options(c.arguments, c.line, options, err);
    EXPECT_EQ(err.str(), c.message) << c.arguments[0];
    EXPECT_EQ(read, err.str().empty()) << c.arguments[0];
  }
}

TEST(CommandOptions, ValuesGoWhereTheyBelong) {
  CommandOptions options;
  std::ostringstream err;
  ASSERT_TRUE(parse_command_options({"run", "--set", "--verbose", "x", "--plugins", "p", "--set",
                                     "B=2", "--parallel", "64", "--min-free", "0", "--quiet"},
                                    for_tasks, options, err));
  EXPECT_EQ(options.words, (std::vector<std::string>{"run", "x"}));
  EXPECT_EQ(options.settings, (std::vector<std::string>{"--verbose", "B=2"}));
  EXPECT_FALSE(options.verbose);
  EXPECT_TRUE(options.quiet);
  EXPECT_TRUE(options.plugin_folder_given);
  EXPECT_EQ(options.plugin_folder, "p");
  EXPECT_EQ(options.fetch.max_parallel, 64);
  EXPECT_EQ(options.limits.min_free_bytes, 0u);
  EXPECT_EQ(options.output_folder, "out");
}

}  // namespace
}  // namespace host
