// The option table of cliphost and cliphost serve, and the one reader over it.
#include "cliphost/options/command_options.h"

#include <cstdint>

namespace host {
namespace {

constexpr std::uint64_t no_bound = ~std::uint64_t(0);

// A number option's range and how a wrong value is named.
struct NumberRange {
  std::uint64_t least, most;
  const char* takes;
};

struct OptionRow {
  const char* name;
  unsigned lines;  // CommandLine bits
  bool takes_value;
  const NumberRange* range;  // a number within it; null for text or a flag
  void (*store)(CommandOptions&, const std::string& text, std::uint64_t number);
};

constexpr NumberRange positive = {1, no_bound, "a positive number"};
constexpr NumberRange bytes = {0, no_bound, "a number of bytes"};
constexpr NumberRange seconds = {1, 86400, "a number of seconds from 1 to 86400"};
constexpr NumberRange up_to_64 = {1, 64, "a number from 1 to 64"};
constexpr NumberRange port_range = {0, 65535, "a number from 0 to 65535"};

using O = CommandOptions;
using S = const std::string&;
using N = std::uint64_t;
const OptionRow option_table[] = {
    {"--plugins", for_tasks | for_serve, true, nullptr,
     [](O& o, S text, N) {
       o.plugin_folder = text;
       o.plugin_folder_given = true;
     }},
    {"--out", for_tasks | for_serve, true, nullptr,
     [](O& o, S text, N) { o.output_folder = text; }},
    {"--set", for_tasks, true, nullptr, [](O& o, S text, N) { o.settings.push_back(text); }},
    {"--work", for_tasks, true, nullptr, [](O& o, S text, N) { o.work_folder = text; }},
    {"--save-task", for_tasks, true, nullptr, [](O& o, S text, N) { o.save_task = text; }},
    {"--task", for_tasks, true, nullptr, [](O& o, S text, N) { o.load_task = text; }},
    {"--connect-to", for_tasks, true, nullptr,
     [](O& o, S text, N) { o.fetch.connect_to.push_back(text); }},
    {"--max-bytes", for_tasks, true, &positive, [](O& o, S, N n) { o.fetch.max_bytes = n; }},
    {"--timeout", for_tasks, true, &seconds,
     [](O& o, S, N n) { o.fetch.timeout_seconds = static_cast<long>(n); }},
    {"--plugin-timeout", for_tasks, true, &seconds,
     [](O& o, S, N n) { o.plugin_timeout_seconds = static_cast<int>(n); }},
    {"--parallel", for_tasks, true, &up_to_64,
     [](O& o, S, N n) { o.fetch.max_parallel = static_cast<int>(n); }},
    {"--per-host", for_tasks, true, &up_to_64,
     [](O& o, S, N n) { o.fetch.max_per_host = static_cast<int>(n); }},
    {"--max-fetches", for_tasks, true, &positive, [](O& o, S, N n) { o.limits.max_fetches = n; }},
    {"--max-task-bytes", for_tasks, true, &positive, [](O& o, S, N n) { o.limits.max_bytes = n; }},
    {"--min-free", for_tasks, true, &bytes, [](O& o, S, N n) { o.limits.min_free_bytes = n; }},
    {"--verbose", for_tasks, false, nullptr, [](O& o, S, N) { o.verbose = true; }},
    {"--keep-bytes", for_tasks, false, nullptr, [](O& o, S, N) { o.keep_bytes = true; }},
    {"--quiet", for_tasks, false, nullptr, [](O& o, S, N) { o.quiet = true; }},
    {"--reader", for_tasks, false, nullptr, [](O& o, S, N) { o.reader = true; }},
    {"--port", for_serve, true, &port_range, [](O& o, S, N n) { o.port = static_cast<int>(n); }},
    {"--tasks", for_serve, true, nullptr, [](O& o, S text, N) { o.tasks_folder = text; }},
};

const OptionRow* find_option(const std::string& name, CommandLine line) {
  for (const OptionRow& row : option_table)
    if ((row.lines & line) && name == row.name) return &row;
  return nullptr;
}

// Digits only; 18 of them at most, so the number always fits.
bool parse_number(const std::string& text, const NumberRange& range, std::uint64_t& number) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  number = std::stoull(text);
  return number >= range.least && number <= range.most;
}

}  // namespace

bool parse_command_options(const std::vector<std::string>& arguments, CommandLine line,
                           CommandOptions& options, std::ostream& err) {
  const char* prefix = line == for_serve ? "cliphost serve: " : "cliphost: ";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const OptionRow* row = find_option(argument, line);
    if (!row) {
      if (line == for_serve) {
        err << prefix << "unknown argument " << argument << "\n";
        return false;
      }
      if (argument.rfind("--", 0) == 0) {
        err << prefix << "unknown option " << argument << "\n";
        return false;
      }
      options.words.push_back(argument);
      continue;
    }
    std::string value;
    if (row->takes_value) {
      if (i + 1 >= arguments.size()) {
        err << prefix << argument << " needs a value\n";
        return false;
      }
      value = arguments[++i];
    }
    std::uint64_t number = 0;
    if (row->range && !parse_number(value, *row->range, number)) {
      err << prefix << argument << " takes " << row->range->takes << ", not \"" << value << "\"\n";
      return false;
    }
    row->store(options, value, number);
  }
  return true;
}

}  // namespace host
