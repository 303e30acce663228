// The command table: word, argument counts and the code that runs it.
#include "net/http/commands.h"

#include <optional>

#include "net/http/raw_commands.h"
#include "net/http/transfer_commands.h"
#include "net/http/version.h"
#include "platform/ascii.h"

namespace http {
namespace {

using Arguments = std::vector<std::string>;  // the words after the command word

// Gives an optional trailing word, or nothing when the command line stops before it.
std::optional<std::string> argument(const Arguments& words, std::size_t index) {
  if (index < words.size()) return words[index];
  return std::nullopt;
}

int transfer(TransferKind kind, const Arguments& words, std::FILE* out, std::FILE* err) {
  // words[0] exists because the transfer commands have a minimum of one word in the table, which
  // run_http() checks before it calls them.
  return run_transfer(kind, words[0], argument(words, 1), out, err);
}

// The counts leave out the command word itself. The runner is a plain function pointer, so the
// table's lambdas must not capture anything.
struct Command {
  const char* word;
  std::size_t fewest;
  std::size_t most;  // ver ignores any extra words
  int (*run)(const Arguments&, std::FILE*, std::FILE*);
};

// The largest size_t value, so the test for too many words can never succeed.
constexpr std::size_t any_number = static_cast<std::size_t>(-1);

const Command command_table[] = {
    {"ver", 0, any_number,
     [](const Arguments&, std::FILE* out, std::FILE*) { return report_version(out); }},
    {"get", 1, 2,
     [](const Arguments& w, std::FILE* out, std::FILE* err) {
       return transfer(TransferKind::get, w, out, err);
     }},
    {"aget", 1, 2,
     [](const Arguments& w, std::FILE* out, std::FILE* err) {
       return transfer(TransferKind::aget, w, out, err);
     }},
    {"bget", 1, 2,
     [](const Arguments& w, std::FILE* out, std::FILE* err) {
       return transfer(TransferKind::bget, w, out, err);
     }},
    {"bresume", 1, 2,
     [](const Arguments& w, std::FILE* out, std::FILE* err) {
       return transfer(TransferKind::bresume, w, out, err);
     }},
    {"head", 1, 2,
     [](const Arguments& w, std::FILE* out, std::FILE* err) {
       return run_head(w[0], argument(w, 1), out, err);
     }},
    {"do", 2, 3,
     [](const Arguments& w, std::FILE* out, std::FILE* err) {
       // The first two words are required and only the third may be absent, matching the counts 2
       // and 3.
       return run_do(w[0], w[1], argument(w, 2), out, err);
     }},
};

int usage(std::FILE* err) {
  std::fputs(usage_text, err);
  return 5;
}

}  // namespace

int run_http(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  // POSIX sockets need no start-up, so the "couldn't initialize" failure cannot happen here.
  if (arguments.empty()) return usage(err);
  // The word is cut off only after the check for an empty list, since begin() + 1 would be invalid
  // there.
  Arguments words(arguments.begin() + 1, arguments.end());
  for (const Command& command : command_table) {
    if (!platform::equal_ignoring_ascii_case(arguments[0], command.word)) continue;
    // A known word with a wrong count ends here with the usage text: "get" alone has 0 words where
    // 1 is the fewest, and "get a b c" has 3 where 2 is the most.
    if (words.size() < command.fewest || words.size() > command.most) return usage(err);
    return command.run(words, out, err);
  }
  return usage(err);
}

}  // namespace http
