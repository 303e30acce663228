// The closest known word: what a slip of the keyboard is taken for, and what is too far.
#include "platform/closest_word.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ClosestWord, SlipsAndStrangers) {
  const std::vector<std::string> commands = {"list", "about", "form", "run", "run-all", "serve"};
  const std::vector<std::string> options = {"--text", "--raw", "--objects", "--entries", "--json"};
  const std::vector<std::string> switches = {"/t", "/p", "/P", "/r"};
  struct Case {
    const char* typed;
    const std::vector<std::string>* known;
    const char* expected;  // nullptr: no suggestion
  };
  const Case cases[] = {
      {"lst", &commands, "list"},        // a letter dropped
      {"lsit", &commands, "list"},       // two neighbours swapped
      {"LIST", &commands, "list"},       // letter case
      {"serv", &commands, "serve"},      // the start of one word only
      {"run-al", &commands, "run-all"},  // "run" starts it too, but is not started by it
      {"runall", &commands, "run-all"},  // a letter dropped
      {"fromm", &commands, nullptr},     // two edits in five letters
      {"x", &commands, nullptr},         // one edit, but all there is
      {"deploy", &commands, nullptr},
      {"--txt", &options, "--text"},
      {"--obj", &options, "--objects"},
      {"--jsno", &options, "--json"},
      {"--", &options, nullptr},         // no letters at all
      {"--textual", &options, nullptr},  // three letters too many
      {"/q", &switches, nullptr},        // one letter: nothing is near
      {"/T", &switches, "/t"},
      {"/r", &switches, nullptr},  // known, only misplaced          {"", &commands, nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> found = closest_word(c.typed, *c.known);
    if (c.expected)
      EXPECT_EQ(found.value_or("(none)"), c.expected) << c.typed;
    else
      EXPECT_FALSE(found) << c.typed << " -> " << *found;
  }
}

TEST(ClosestWord, DidYouMeanText) {
  EXPECT_EQ(did_you_mean("lst", {"list", "run"}), "; did you mean list?");
  EXPECT_EQ(did_you_mean("deploy", {"list", "run"}), "");
}

}  // namespace
}  // namespace platform
