// --help and --version for every program; the version comes from the build.
#include "platform/standard_options.h"

namespace platform {

// Answers the two options on the caller's stream, which stays untouched for any other command
// line. KIT_VERSION must be a string literal, as it is joined to its neighbours.
std::string version_line(std::string_view program) {
  return std::string(program) + " (Quorvane desktop kit) " KIT_VERSION "\n";
}

std::optional<int> answer_standard_option(int argc, const char* const* argv,
                                          std::string_view program, std::string_view usage,
                                          std::ostream& out) {
  if (argc != 2 || argv[1] == nullptr) return std::nullopt;
  std::string_view option = argv[1];
  if (option == "--version") {
    out << version_line(program);
  } else if (option == "--help") {
    out << usage;
    if (usage.empty() || usage.back() != '\n') out << '\n';
  } else {
    return std::nullopt;
  }
  out.flush();
  // Flushing first lets a failed write show here, as status 1.
  return out ? 0 : 1;
}

}  // namespace platform
