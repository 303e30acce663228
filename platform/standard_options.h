// --help and --version, answered the same way by every program of the kit.
#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace platform {

// "NAME (Quorvane desktop kit) VERSION", with a line end.
std::string version_line(std::string_view program);

// Only a command line of exactly one argument, "--help" or "--version", is taken: several
// programs have fixed command lines in which any other word keeps its old meaning. Writes
// the usage (with a line end added when it has none) or the version line to `out` and
// returns 0; otherwise returns nothing and the program goes on as before.
std::optional<int> answer_standard_option(int argc, const char* const* argv,
                                          std::string_view program, std::string_view usage,
                                          std::ostream& out);

}  // namespace platform
