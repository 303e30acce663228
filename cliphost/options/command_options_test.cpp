// The option table read for cliphost and for cliphost serve: which line takes which option.
#include "cliphost/options/command_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace cliphost {
namespace {

// Pins down which options each command line accepts, where the parsed values land, and that the
// manual page and the --help text agree with the option table. The parsing tests hand
// parse_command_options an argument list and compare the exact message, the result or the
// filled-in CommandOptions. The last two tests take option_help() as the reference: one compares
// its names with those in the manual's source, the other looks them up in options_help_text(). An
// option added to the table therefore fails here until the manual names it.
struct Case {
  CommandLine line;
  std::vector<std::string> arguments;
  const char* message;  // empty when the line is read
};

TEST(CommandOptions, EachLineTakesItsOwnOptions) {
  // Messages are compared whole, so prefix, wording and suggestion are all fixed here. Port 0 is
  // accepted, while 65536 is one past the top of the range. --set takes the next argument even
  // when it looks like an option, so --verbose is its value there. With --min-free 0 and --timeout
  // 0, only the second zero is an error.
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
      {for_tasks, {"--tasks", "t"}, "cliphost: unknown option --tasks; did you mean --task?\n"},
      {for_tasks,
       {"--timeout=5"},
       "cliphost: unknown option --timeout=5; did you mean --timeout?\n"},
      {for_serve,
       {"--prot", "1"},
       "cliphost serve: unknown argument --prot; did you mean --port?\n"},
      {for_tasks,
       {"--min-free", "0", "--timeout", "0"},
       "cliphost: --timeout takes a number of seconds from 1 to 86400, not \"0\"\n"},
      {for_tasks, {"--parallel"}, "cliphost: --parallel needs a value\n"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so no value or message carries over from the one before.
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
  // "x" still counts as a word after an option, because --set has already used up "--verbose" as
  // its value.
  EXPECT_EQ(options.words, (std::vector<std::string>{"run", "x"}));
  EXPECT_EQ(options.settings, (std::vector<std::string>{"--verbose", "B=2"}));
  EXPECT_FALSE(options.verbose);
  EXPECT_TRUE(options.quiet);
  EXPECT_TRUE(options.plugin_folder_given);
  EXPECT_EQ(options.plugin_folder, "p");
  EXPECT_EQ(options.fetch.max_parallel, 64);
  EXPECT_EQ(options.limits.min_free_bytes, 0u);
  // No --out was given, so the field keeps its initial value.
  EXPECT_EQ(options.output_folder, "out");
}

}  // namespace
}  // namespace cliphost

namespace cliphost {
namespace {

// The manual's OPTIONS section and the table name the same options (--help and
// --version are every program's own).
TEST(CommandOptions, TheManualPageNamesEveryOptionOfTheTable) {
  std::ifstream page(KIT_SOURCE_DIR "/doc/man/cliphost.1.scd");
  ASSERT_TRUE(page) << "no manual page";
  std::set<std::string> in_manual;
  std::string line;
  bool in_options = false;
  while (std::getline(page, line)) {
    // Only a top-level heading switches the section; a "## " subheading leaves the state as it
    // was.
    if (line.rfind("# ", 0) == 0) in_options = line == "# OPTIONS";
    if (!in_options || line.empty() || line[0] == '\t') continue;  // only the option lines
    // Each "*--name*" on the line.
    for (std::size_t at = line.find("*--"); at != std::string::npos;
         at = line.find("*--", at + 1)) {
      // The search starts past the opening star: in "*--out*" the stars are at 0 and 6, so the
      // five characters "--out" are kept. A name without a closing star is ignored.
      std::size_t end = line.find('*', at + 1);
      if (end != std::string::npos) in_manual.insert(line.substr(at + 1, end - at - 1));
    }
  }
  std::set<std::string> in_table = {"--help", "--version"};
  for (const OptionHelp& option : option_help()) in_table.insert(option.name);
  EXPECT_EQ(in_manual, in_table);
}

// --help: each option on one line of its group, with what it does and its default.
TEST(CommandOptions, HelpShowsEachOptionWithItsDefault) {
  std::string help = options_help_text();
  for (const char* line : {
           "  --out DIR                 the output folder, the install queue (default out)\n",
           "  --timeout SECONDS         the time limit of one fetch (default 300)\n",
           "  --max-bytes N             the size limit of one fetch (default 64 MiB)\n",
           "  --quiet                   show only warnings and errors (default off)\n",
           "  --port N                  the port; 0 picks a free one (default 8080)\n",
       })
    EXPECT_NE(help.find(line), std::string::npos) << line;
  std::size_t run_alone = help.find("Options of run alone:\n");
  std::size_t serve = help.find("Options of serve:\n");
  ASSERT_NE(run_alone, std::string::npos);
  ASSERT_NE(serve, std::string::npos);
  std::size_t set = help.find("  --set LABEL=VALUE ");
  // A missing --set fails here too, since npos is larger than the position of the serve heading.
  EXPECT_TRUE(set > run_alone && set < serve);
  for (const OptionHelp& option : option_help()) {
    // The blank after the name keeps "--task" from matching the line of "--tasks".
    std::size_t at = help.find("  " + option.name + " ");
    ASSERT_NE(at, std::string::npos) << option.name;
    std::string shown = help.substr(at, help.find('\n', at) - at);
    EXPECT_TRUE(shown.ends_with(" (default " + option.default_text + ")")) << shown;
  }
}

}  // namespace
}  // namespace cliphost
