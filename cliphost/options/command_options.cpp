// The option table of cliphost and cliphost serve, the one reader over it, and --help's
// list of the options drawn from it.
#include "cliphost/options/command_options.h"

#include <algorithm>
#include <cstdint>

#include "platform/closest_word.h"

namespace cliphost {
namespace {

// Reads command lines by one table, whose rows also supply the help text and the rows for the
// shell completion. parse_command_options looks each argument up, fetches and checks its value and
// lets the row's own function store it. Each row carries bits for the command lines it belongs to,
// and both lookup and suggestions keep to those. option_help copies the rows into plain data with
// their defaults as text, and options_help_text lays these out in groups.
constexpr std::uint64_t no_bound = ~std::uint64_t(0);

// A number option's range and how a wrong value is named.
struct NumberRange {
  // Both ends are allowed values.
  std::uint64_t least, most;
  const char* takes;
};

// One option: where it applies, its value (null for a flag), what it does and its default
// (read off a fresh CommandOptions, so the defaults are said where they are set), and
// where its value goes.
struct OptionRow {
  const char* name;
  unsigned lines;  // CommandLine bits
  bool run_only;   // of list, about, form, run and run-all, only run uses it
  const char* value;
  const NumberRange* range;  // a number within it; null for text or a flag
  const char* what;
  // Turns the default into text; it is given a fresh CommandOptions and never the user's.
  std::string (*shown_default)(const CommandOptions&);
  // Called with both forms of the value: rows with a range use number, other rows with a value use
  // text, and flags use neither.
  void (*store)(CommandOptions&, const std::string& text, std::uint64_t number);
};

// The upper end is open here, but parse_number stops at 18 digits, which is the real ceiling.
constexpr NumberRange positive = {1, no_bound, "a positive number"};
constexpr NumberRange bytes = {0, no_bound, "a number of bytes"};
// The ends of this range and the next two also keep the values small enough for the casts to int
// or long in the table's store functions.
constexpr NumberRange seconds = {1, 86400, "a number of seconds from 1 to 86400"};
constexpr NumberRange up_to_64 = {1, 64, "a number from 1 to 64"};
constexpr NumberRange port_range = {0, 65535, "a number from 0 to 65535"};

// A byte count as --help shows it: whole MiB as such.
std::string byte_text(std::uint64_t count) {
  // 52428800 is shown as "50 MiB", while 1500000 is no whole number of MiB and stays as digits.
  // Zero stays "0" because of the first test.
  constexpr std::uint64_t mebibyte = 1 << 20;
  if (count >= mebibyte && count % mebibyte == 0) return std::to_string(count / mebibyte) + " MiB";
  return std::to_string(count);
}

using O = CommandOptions;
using S = const std::string&;
using N = std::uint64_t;
std::string off(const O&) { return "off"; }
std::string none(const O&) { return "none"; }
constexpr unsigned both = for_tasks | for_serve;
// The order of the rows is the order in the help and in the completion. A new row is at once read,
// suggested, described and completed, with no other list to change.
const OptionRow option_table[] = {
    {"--plugins", both, false, "DIR", nullptr, "the plug-in folder",
     [](const O&) -> std::string { return "the kit's"; },
     [](O& o, S text, N) {
       // The folder and the fact that it was given are kept apart, so even an empty DIR counts as
       // given.
       o.plugin_folder = text;
       o.plugin_folder_given = true;
     }},
    {"--out", both, false, "DIR", nullptr, "the output folder, the install queue",
     [](const O& o) { return o.output_folder; }, [](O& o, S text, N) { o.output_folder = text; }},
    {"--set", for_tasks, true, "LABEL=VALUE", nullptr, "set a form field; wins over the VALUEs",
     none, [](O& o, S text, N) { o.settings.push_back(text); }},
    {"--work", for_tasks, true, "DIR", nullptr, "keep the work files in DIR",
     [](const O&) -> std::string { return "a temporary folder"; },
     [](O& o, S text, N) { o.work_folder = text; }},
    {"--save-task", for_tasks, true, "FILE", nullptr, "write the filled-in form to FILE first",
     none, [](O& o, S text, N) { o.save_task = text; }},
    {"--task", for_tasks, true, "FILE", nullptr, "run a saved task again", none,
     [](O& o, S text, N) { o.load_task = text; }},
    {"--connect-to", for_tasks, false, "HOST:PORT:TO_HOST:TO_PORT", nullptr,
     "reach HOST:PORT at TO_HOST:TO_PORT", none,
     [](O& o, S text, N) { o.fetch.connect_to.push_back(text); }},
    {"--max-bytes", for_tasks, false, "N", &positive, "the size limit of one fetch",
     [](const O& o) { return byte_text(o.fetch.max_bytes); },
     [](O& o, S, N n) { o.fetch.max_bytes = n; }},
    {"--timeout", for_tasks, false, "SECONDS", &seconds, "the time limit of one fetch",
     [](const O& o) { return std::to_string(o.fetch.timeout_seconds); },
     [](O& o, S, N n) { o.fetch.timeout_seconds = static_cast<long>(n); }},
    {"--plugin-timeout", for_tasks, false, "SECONDS", &seconds,
     "the time limit of one plug-in start",
     [](const O& o) { return std::to_string(o.plugin_timeout_seconds); },
     [](O& o, S, N n) { o.plugin_timeout_seconds = static_cast<int>(n); }},
    {"--parallel", for_tasks, false, "N", &up_to_64, "fetches of a round at once, 1 to 64",
     [](const O& o) { return std::to_string(o.fetch.max_parallel); },
     [](O& o, S, N n) { o.fetch.max_parallel = static_cast<int>(n); }},
    {"--per-host", for_tasks, false, "N", &up_to_64, "of them to one host, 1 to 64",
     [](const O& o) { return std::to_string(o.fetch.max_per_host); },
     [](O& o, S, N n) { o.fetch.max_per_host = static_cast<int>(n); }},
    {"--max-fetches", for_tasks, false, "N", &positive, "fetches in the whole task",
     [](const O& o) { return std::to_string(o.limits.max_fetches); },
     [](O& o, S, N n) { o.limits.max_fetches = n; }},
    {"--max-task-bytes", for_tasks, false, "N", &positive, "bytes received in the whole task",
     [](const O& o) { return byte_text(o.limits.max_bytes); },
     [](O& o, S, N n) { o.limits.max_bytes = n; }},
    {"--min-free", for_tasks, false, "N", &bytes, "free space kept in the folders",
     [](const O& o) { return byte_text(o.limits.min_free_bytes); },
     [](O& o, S, N n) { o.limits.min_free_bytes = n; }},
    {"--verbose", for_tasks, false, nullptr, nullptr, "show the plug-ins' own console lines", off,
     [](O& o, S, N) { o.verbose = true; }},
    {"--keep-bytes", for_tasks, false, nullptr, nullptr, "pass pages and values on untranslated",
     off, [](O& o, S, N) { o.keep_bytes = true; }},
    {"--quiet", for_tasks, false, nullptr, nullptr, "show only warnings and errors", off,
     [](O& o, S, N) { o.quiet = true; }},
    {"--reader", for_tasks, false, nullptr, nullptr, "clip each page's article alone", off,
     [](O& o, S, N) { o.reader = true; }},
    {"--port", for_serve, false, "N", &port_range, "the port; 0 picks a free one",
     [](const O& o) { return std::to_string(o.port); },
     [](O& o, S, N n) { o.port = static_cast<int>(n); }},
    {"--tasks", for_serve, false, "DIR", nullptr, "the folder of saved tasks",
     [](const O& o) { return o.tasks_folder; }, [](O& o, S text, N) { o.tasks_folder = text; }},
};

// An option of the other command line counts as unknown: --port is not found for run. The row
// belongs to the static table, so the pointer stays valid.
const OptionRow* find_option(const std::string& name, CommandLine line) {
  for (const OptionRow& row : option_table)
    if ((row.lines & line) && name == row.name) return &row;
  return nullptr;
}

std::vector<std::string> option_names(CommandLine line) {
  std::vector<std::string> names;
  for (const OptionRow& row : option_table)
    if (row.lines & line) names.emplace_back(row.name);
  return names;
}

// Digits only; 18 of them at most, so the number always fits.
bool parse_number(const std::string& text, const NumberRange& range, std::uint64_t& number) {
  // The digits-only test also shuts out spaces and signs, which stoull would accept; "-1" would
  // wrap round to a huge number. Leading zeros count towards the 18.
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  number = std::stoull(text);
  return number >= range.least && number <= range.most;
}

}  // namespace

// Stores values as it goes, so options may be partly filled when this returns false. Given twice,
// an option keeps its last value, except --set and --connect-to, which collect all of theirs.
bool parse_command_options(const std::vector<std::string>& arguments, CommandLine line,
                           CommandOptions& options, std::ostream& err) {
  const char* prefix = line == for_serve ? "cliphost serve: " : "cliphost: ";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const OptionRow* row = find_option(argument, line);
    if (!row) {
      std::string hint = platform::did_you_mean(argument, option_names(line));
      // serve takes no plain words, so anything not in its table is a mistake. For the other
      // commands only a leading "--" makes it one; the rest are kept as words, in order, for the
      // caller to sort out.
      if (line == for_serve) {
        err << prefix << "unknown argument " << argument << hint << "\n";
        return false;
      }
      if (argument.rfind("--", 0) == 0) {
        err << prefix << "unknown option " << argument << hint << "\n";
        return false;
      }
      options.words.push_back(argument);
      continue;
    }
    std::string value;
    if (row->value) {
      if (i + 1 >= arguments.size()) {
        err << prefix << argument << " needs a value\n";
        return false;
      }
      // The next argument is taken whatever it looks like, even if it starts with dashes, and the
      // step forward keeps it from being read as an option itself.
      value = arguments[++i];
    }
    // Stays 0 for text options and flags, whose store functions ignore it.
    std::uint64_t number = 0;
    // Checked before store is called, so the store functions can convert the number without a test
    // of their own.
    if (row->range && !parse_number(value, *row->range, number)) {
      err << prefix << argument << " takes " << row->range->takes << ", not \"" << value << "\"\n";
      return false;
    }
    row->store(options, value, number);
  }
  return true;
}

std::vector<OptionHelp> option_help() {
  const CommandOptions defaults;
  std::vector<OptionHelp> rows;
  // A flag's null value becomes an empty string, which is how the help and the completion tell
  // flags from options with a value.
  for (const OptionRow& row : option_table)
    rows.push_back({row.name, row.value ? row.value : "", row.what, row.shown_default(defaults),
                    row.lines, row.run_only});
  return rows;
}

std::string options_help_text() {
  struct Group {
    const char* heading;
    bool (*holds)(const OptionHelp&);
  };
  // The first and last groups overlap: --plugins and --out appear under both. A row for run alone
  // appears only in the middle group.
  const Group groups[] = {
      {"Options of run and run-all:",
       [](const OptionHelp& o) { return (o.lines & for_tasks) && !o.run_only; }},
      {"Options of run alone:", [](const OptionHelp& o) { return o.run_only; }},
      {"Options of serve:", [](const OptionHelp& o) { return (o.lines & for_serve) != 0; }},
  };
  constexpr std::size_t column = 28;  // where the descriptions start
  std::vector<OptionHelp> rows = option_help();
  std::string text;
  for (const Group& group : groups) {
    text += std::string(text.empty() ? "" : "\n") + group.heading + "\n";
    for (const OptionHelp& row : rows) {
      if (!group.holds(row)) continue;
      std::string left = "  " + row.name + (row.value.empty() ? "" : " " + row.value);
      // Pads to the column but leaves at least two spaces. "  --port N" has 10 characters and is
      // filled up to 28; the --connect-to row has 40, so its description starts after 42.
      left.resize(std::max(left.size() + 2, column), ' ');
      text += left + row.what + " (default " + row.default_text + ")\n";
    }
  }
  return text;
}

}  // namespace cliphost
