// Hookin's switches, argument checks and calls, in order.
#include "conduit/hookin/hookin.h"

#include <cstddef>

#include "conduit/syncreg/result_codes.h"
#include "platform/message_box.h"

namespace hookin {
namespace {

// Takes the leading switches off the command line, checks the arguments and calls the registration
// library through the pointers in SyncregCalls. "/u" only uninstalls, "/o" uninstalls before it
// installs, and without either the conduit is just installed. Argument errors end the run before
// any library call. Library results go to decode_error_code and not into the exit status, so a
// failed install also ends with 0.
constexpr const char* message_caption = "Hookin.exe";
// The message and the usage text are joined in a 4096-byte buffer: longer texts are cut.
constexpr std::size_t message_buffer_size = 4096;
constexpr std::size_t install_argument_count = 10;
// A minimum, where the install count is exact: uninstall reads the first two and ignores the rest,
// so a full install command line with "/u" in front removes that conduit.
constexpr std::size_t remove_argument_count = 2;

int argument_error(const std::string& message) {
  std::string text = message + "\n\n" + usage_text;
  // One byte of the buffer is for the closing null, so at most 4095 characters are kept.
  if (text.size() > message_buffer_size - 1) text.resize(message_buffer_size - 1);
  platform::message_box(text, message_caption);
  return argument_error_status;
}

int count_error(std::size_t count) {
  return argument_error("wrong number of parameters..." + std::to_string(count));
}

// Full paths begin with "/", so a switch is a leading argument that begins with "/" and
// holds no other "/": "/u", "/o", and dropped ones such as "/U" or "/uo".
bool is_switch(const std::string& argument) {
  return !argument.empty() && argument[0] == '/' && argument.find('/', 1) == std::string::npos;
}

struct Switches {
  bool overwrite = false;
  bool remove_only = false;
};

// Takes the switches off the front; the rest are the arguments 1, 2, ...
std::vector<std::string> take_switches(const std::vector<std::string>& arguments,
                                       Switches& switches) {
  std::size_t first = 0;
  // Stops at the first argument that is no switch, so a later one such as "/x" stays an argument.
  for (; first < arguments.size() && is_switch(arguments[first]); ++first) {
    if (arguments[first] == "/o") switches.overwrite = true;
    if (arguments[first] == "/u") switches.remove_only = true;
  }
  return std::vector<std::string>(arguments.begin() + static_cast<std::ptrdiff_t>(first),
                                  arguments.end());
}

// Exactly one digit, because install turns only the first character into a number.
bool is_priority(const std::string& text) {
  return text.size() == 1 && text[0] >= '0' && text[0] <= '4';
}

bool has_directory_separator(const std::string& text) {
  return text.find_first_of("/\\") != std::string::npos;
}

// The install checks in order; 0 when every one passes.
int check_install_arguments(const std::vector<std::string>& arguments) {
  // The messages count from 1 as the usage text does, so arguments[0] is parameter 1 and
  // arguments[8] is parameter 9.
  if (arguments[0].empty() || arguments[0][0] != '/') {
    return argument_error("parameter 1 (" + arguments[0] + ") must be full path (non-relative)");
  }
  if (has_directory_separator(arguments[3])) {
    return argument_error("parameter 4 (" + arguments[3] +
                          ") should not contain directory separators \"\\\"");
  }
  if (!is_priority(arguments[8])) {
    return argument_error("parameter 9 (" + arguments[8] + ") must be 0-4, single digit");
  }
  return 0;
}

int32_t uninstall(const std::vector<std::string>& arguments, const SyncregCalls& calls) {
  return calls.uninstall_conduit(arguments[0].c_str(), arguments[1].c_str());
}

int32_t install(const std::vector<std::string>& arguments, const SyncregCalls& calls) {
  // Needs the checks done first: all ten arguments are read, and '3' - '0' gives 3 only for a
  // digit.
  return calls.install_conduit(arguments[0].c_str(), arguments[1].c_str(), arguments[2].c_str(),
                               arguments[3].c_str(), arguments[4].c_str(), arguments[5].c_str(),
                               arguments[6].c_str(), arguments[7].c_str(), arguments[8][0] - '0',
                               arguments[9].c_str());
}

}  // namespace

int run_hookin(const std::vector<std::string>& command_line, const SyncregCalls& calls) {
  // This count still includes the switches. "/u" alone stops here with 1, while "/u" and one path
  // pass with 2 and are refused below, where the count without the switch is 1.
  if (command_line.size() < remove_argument_count) return count_error(command_line.size());
  Switches switches;
  std::vector<std::string> arguments = take_switches(command_line, switches);
  if (switches.remove_only) {
    if (arguments.size() < remove_argument_count) return count_error(arguments.size());
    int32_t result = uninstall(arguments, calls);
    // With "/o" as well, a conduit that is not there counts as removed; with "/u" alone the error
    // is reported.
    if (result == syncreg::ERR_CONDUIT_NOT_INSTALLED && switches.overwrite)
      result = syncreg::result_ok;
    calls.decode_error_code(result);
    return 0;
  }
  if (arguments.size() != install_argument_count) return count_error(arguments.size());
  if (int status = check_install_arguments(arguments); status != 0) return status;
  // The old conduit is removed only after the new arguments have passed, so a wrong command line
  // leaves it installed.
  if (switches.overwrite) {
    int32_t result = uninstall(arguments, calls);
    // Nothing to overwrite is no error. Any other failure is reported and ends the run before the
    // install.
    if (result == syncreg::ERR_CONDUIT_NOT_INSTALLED) result = syncreg::result_ok;
    if (result != syncreg::result_ok) {
      calls.decode_error_code(result);
      return 0;
    }
  }
  calls.decode_error_code(install(arguments, calls));
  return 0;
}

}  // namespace hookin
