// The foliopress front end.
#include "builders/foliopress/command_line.h"

#include <cstdlib>
#include <limits>
#include <optional>

#include "builders/foliopress/directives.h"
#include "builders/foliopress/messages.h"
#include "builders/foliopress/script_words.h"
#include "platform/ascii.h"
#include "platform/closest_word.h"
#include "platform/prompt.h"
#include "platform/text_translation.h"

namespace foliopress {
namespace {

constexpr std::string_view pdb_ending = ".pdb";
constexpr std::size_t database_name_limit = 31;

// Longer than 4 characters and ending in ".pdb" in any case.
bool has_pdb_ending(std::string_view path) {
  return path.size() > pdb_ending.size() &&
         platform::ends_with_ignoring_ascii_case(path, pdb_ending);
}

bool is_switch(std::string_view argument) {
  return !argument.empty() && (argument.front() == '/' || argument.front() == '-');
}

bool asks_for_help(std::string_view argument) {
  return (!argument.empty() && argument[0] == '?') || (argument.size() > 1 && argument[1] == '?') ||
         argument.substr(0, 2) == "-h";
}

// The decimal number after "/v" or "-v" as the C library reads it; 0 when none.
long version_number(std::string_view argument) {
  if (argument.size() < 2 || !is_switch(argument) || argument[1] != 'v') return 0;
  std::string digits(argument.substr(2));
  long value = std::strtol(digits.c_str(), nullptr, 10);
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return value;
}

// Step 5: the name cut, the version switch and the ".pdb" ending.
void settle_job(FolioJob& job, const std::vector<std::string>& arguments, std::ostream& console) {
  if (!job.keep_bytes) job.database_name = platform::to_handheld(job.database_name);
  if (job.database_name.size() > database_name_limit) job.database_name.resize(database_name_limit);
  if (arguments.size() >= 3) {
    long version = version_number(arguments.back());
    if (version != 0) {
      job.format_version = static_cast<std::uint8_t>(version);
      messages::print(console, messages::setting_version, static_cast<int>(version));
    }
  }
  if (!has_pdb_ending(job.output_path)) job.output_path += pdb_ending;
}

// Asks one question after another; once the input has ended no later prompt is
// shown.
struct Prompter {
  std::istream& in;
  std::ostream& out;
  bool answered = true;

  std::string operator()(const char* prompt) {
    if (!answered) return {};
    out << prompt;
    out.flush();
    std::string answer;
    if (!std::getline(in, answer)) {
      answered = false;
      return {};
    }
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    return answer;
  }
};

// Step 4: fewer than two arguments; directives, then prompts for what is still
// missing. Nothing when the input ended before every prompt was answered.
std::optional<FolioJob> job_from_script_and_prompts(const std::vector<std::string>& arguments,
                                                    std::istream& in, std::ostream& out,
                                                    bool keep_bytes) {
  Prompter ask{in, out};
  FolioJob job;
  job.keep_bytes = keep_bytes;
  job.script_path = arguments.empty() ? ask(messages::ask_script) : arguments[0];
  if (!ask.answered) return std::nullopt;
  Directives directives = scan_directives(job.script_path);
  job.image_path = directives.image_path;
  job.output_path = directives.output_path;
  job.database_name = directives.database_name;
  if (job.output_path.empty()) job.output_path = ask(messages::ask_output);
  if (job.database_name.empty()) job.database_name = ask(messages::ask_name);
  if (arguments.empty() && job.image_path.empty()) job.image_path = ask(messages::ask_image);
  if (!ask.answered) return std::nullopt;
  settle_job(job, arguments, out);
  return job;
}

// In a batch command line, the first argument after the name that looks like a switch and
// is none: a version switch is the only one there. (In the name's place any switch stands
// for "no name", so an image can follow: "s.txt out.pdb -n pics.pdb".) Empty when there
// is none.
std::string unknown_switch(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return "";
  for (std::size_t i = 3; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    bool version = argument.size() >= 2 && argument[1] == 'v';
    if (is_switch(argument) && !version) return argument;
  }
  return "";
}

bool started_as_exe(const std::vector<std::string>& argv) {
  return !argv.empty() && argv[0].size() > 4 &&
         platform::ends_with_ignoring_ascii_case(argv[0], ".exe");
}

}  // namespace

FolioJob job_from_arguments(const std::vector<std::string>& arguments, std::ostream& console,
                            bool keep_bytes) {
  FolioJob job;
  job.keep_bytes = keep_bytes;
  job.script_path = arguments.at(0);
  job.output_path = arguments.at(1);
  bool named = arguments.size() >= 3 && !is_switch(arguments[2]);
  job.database_name = named ? arguments[2] : arguments[1];
  if (arguments.size() >= 4 && !is_switch(arguments[3])) job.image_path = arguments[3];
  if (has_pdb_ending(job.output_path))
    job.output_path.resize(job.output_path.size() - pdb_ending.size());
  settle_job(job, arguments, console);
  return job;
}

FolioJob job_for_names(const std::string& script_path, const std::string& output_path,
                       const std::string& database_name) {
  FolioJob job;
  job.script_path = script_path;
  job.output_path = output_path;
  job.database_name = database_name.substr(0, database_name_limit);
  if (has_pdb_ending(job.output_path))
    job.output_path.resize(job.output_path.size() - pdb_ending.size());
  job.output_path += pdb_ending;
  return job;
}

int run_foliopress(const std::vector<std::string>& argv, std::istream& console_in,
                   std::ostream& console_out) {
  std::vector<std::string> arguments(argv.begin() + (argv.empty() ? 0 : 1), argv.end());
  bool keep_bytes = !arguments.empty() && (arguments[0] == "/r" || arguments[0] == "-r");
  if (keep_bytes) arguments.erase(arguments.begin());
  console_out << messages::banner;
  int status = 0;
  std::string unknown = unknown_switch(arguments);
  if (!arguments.empty() && asks_for_help(arguments[0])) {
    console_out << messages::usage;
  } else if (!unknown.empty()) {
    // A name or image file beginning with "/" or "-" would be taken for a switch too.
    console_out << "foliopress: unknown switch " << unknown
                << platform::did_you_mean(unknown, {"/v", "-v", "--help", "--version"})
                << " (the switches are /r first, /v<version> last)\n"
                << messages::usage;
    console_out.flush();
    return 2;  // nothing was built
  } else {
    std::optional<FolioJob> job =
        arguments.size() >= 2
            ? job_from_arguments(arguments, console_out, keep_bytes)
            : job_from_script_and_prompts(arguments, console_in, console_out, keep_bytes);
    if (!job) {
      console_out << platform::no_answer_message;
      console_out.flush();
      return 1;  // nothing was built, so no closing line either
    }
    status = compile_folio(*job, console_out) ? 0 : 1;
  }
  if (!started_as_exe(argv)) console_out << messages::closing;
  console_out.flush();
  return status;
}

}  // namespace foliopress
