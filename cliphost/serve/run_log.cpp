// The progress text kept as a terminal shows it, and its lines told as steps.
#include "cliphost/serve/run_log.h"

#include <algorithm>

#include "cliphost/serve/html.h"

namespace cliphost::serve {
namespace {

// What becomes of a line that starts with `prefix`: left to the details, or told again.
enum class Telling {
  detail,      // the host's inner step
  fetched,     // "Fetching SOURCE into FILE: N bytes" -> "Fetched SOURCE (N bytes)"
  building,    // "Building doc database "N" from FILE" -> "Building the doc database "N""
  wrote,       // "Wrote PATH" -> "Wrote NAME to the output folder"
  queued,      // "Queued PATH" -> "Queued NAME for the handheld"
  host_fault,  // "cliphost: REASON" -> "Reason"
  outcome,     // "Done.", "Cancelled."
};

struct LinePattern {
  std::string_view prefix;
  Telling telling;
};

constexpr LinePattern line_patterns[] = {
    {"Starting ", Telling::detail},      {"Unpacked ", Telling::detail},
    {"Fetching ", Telling::fetched},     {"Building ", Telling::building},
    {"Wrote ", Telling::wrote},          {"Queued ", Telling::queued},
    {"cliphost: ", Telling::host_fault}, {"Done", Telling::outcome},
    {"Cancelled", Telling::outcome},
};

std::string file_name(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "Fetching SOURCE into FILE: N bytes": a failed fetch is told by the host's line after it.
bool tell_fetch(std::string_view line, std::vector<LogStep>& steps) {
  std::size_t into = line.rfind(" into ");
  std::size_t colon = line.rfind(": ");
  if (into == std::string_view::npos || colon == std::string_view::npos || colon < into)
    return false;
  std::string_view source = line.substr(9, into - 9), result = line.substr(colon + 2);
  if (result == "failed") return true;
  steps.push_back(
      {LogStep::Kind::step, "Fetched " + std::string(source) + " (" + std::string(result) + ")"});
  return true;
}

bool tell(const LinePattern& pattern, std::string_view line, std::string_view plugin,
          std::vector<LogStep>& steps) {
  std::string_view rest = line.substr(pattern.prefix.size());
  switch (pattern.telling) {
    case Telling::detail:
      return true;
    case Telling::fetched:
      return tell_fetch(line, steps);
    case Telling::building: {
      std::size_t from = rest.rfind(" from ");
      if (from == std::string_view::npos) return false;
      steps.push_back({LogStep::Kind::step, "Building the " + std::string(rest.substr(0, from))});
      return true;
    }
    case Telling::wrote:
      steps.push_back({LogStep::Kind::step, "Wrote " + file_name(rest) + " to the output folder"});
      return true;
    case Telling::queued:
      steps.push_back({LogStep::Kind::step, "Queued " + file_name(rest) + " for the handheld"});
      return true;
    case Telling::host_fault:
      steps.push_back({LogStep::Kind::fault, capitalised(rest, plugin)});
      return true;
    case Telling::outcome:
      steps.push_back({LogStep::Kind::outcome, std::string(line)});
      return true;
  }
  return false;
}

}  // namespace

std::vector<LogStep> log_steps(std::string_view log, std::string_view plugin) {
  std::vector<LogStep> steps;
  for (std::size_t start = 0; start < log.size();) {
    std::size_t end = std::min(log.find('\n', start), log.size());
    std::string_view line = log.substr(start, end - start);
    start = end + 1;
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    auto pattern = std::find_if(std::begin(line_patterns), std::end(line_patterns),
                                [line](const LinePattern& known) {
                                  return line.substr(0, known.prefix.size()) == known.prefix;
                                });
    if (pattern != std::end(line_patterns) && tell(*pattern, line, plugin, steps)) continue;
    // "PLUG-IN: ERROR: ...", the plug-in's own failure
    bool fault = line.find(": ERROR: ") != std::string_view::npos;
    steps.push_back({fault ? LogStep::Kind::fault : LogStep::Kind::step, std::string(line)});
  }
  return steps;
}

std::string RunLogBuffer::text() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return text_;
}

void RunLogBuffer::put(char character) {
  switch (state_) {
    case State::escape:  // ESC [ starts a control sequence; any other ESC x is dropped whole
      state_ = character == '[' ? State::control_sequence : State::text;
      return;
    case State::control_sequence:  // parameters until the final byte @ to ~
      if (character >= '@' && character <= '~') state_ = State::text;
      return;
    case State::text:
      break;
  }
  if (character == '\033') {
    state_ = State::escape;
  } else if (character == '\r') {
    std::size_t line_start = text_.rfind('\n');
    text_.resize(line_start == std::string::npos ? 0 : line_start + 1);
  } else {
    text_ += character;
  }
}

RunLogBuffer::int_type RunLogBuffer::overflow(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof()))
    return traits_type::not_eof(character);
  std::lock_guard<std::mutex> lock(mutex_);
  put(traits_type::to_char_type(character));
  return character;
}

std::streamsize RunLogBuffer::xsputn(const char* bytes, std::streamsize count) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::streamsize i = 0; i < count; ++i) put(bytes[i]);
  return count;
}

}  // namespace cliphost::serve
