// The mode-switch frame every plug-in's main runs: answers -n, -a, -p and -e itself and
// hands -s, -r0 and -r1 to the plug-in's handlers; prints the banner otherwise.
#pragma once
#include <functional>
#include <ostream>
#include <string>

#include "protocol/exchange_files.h"
#include "protocol/form.h"

namespace plugin {

// Where a run writes what it shows: standard output and standard error in the programs,
// string streams in tests.
struct Console {
  std::ostream& out;
  std::ostream& err;
};

// A run of -s, -r0 or -r1: it reads and writes the workspace's files and shows progress
// on the console.
using RunHandler = std::function<void(const protocol::Workspace&, const Console&)>;

// What a plug-in is, as data. Texts are written as given (each line ending in "\n").
struct PluginDescription {
  std::string banner;        // no argument or an unknown one: to standard output
  std::string menu_name;     // -n: data.out (no line end unless given)
  std::string about;         // -a: data.out
  protocol::Form form;       // -p: data.out = write_form(form)
  std::string error_line;    // -e: status.out, e.g. "ERROR: Could not fetch requested page"
  RunHandler start;          // -s
  RunHandler first_return;   // -r0
  RunHandler second_return;  // -r1
  // A mode whose text or handler is empty prints the banner instead (e.g. fetchinst has
  // no -r0; -n, -a, -p always answer).
};

// Runs one start of the plug-in for its first argument (`argument` null = none):
// -n, -a, -p write data.out then exactly "DONE" (no line end) to status.out;
// -e writes the error line to status.out; -s, -r0, -r1 call their handler;
// "--help" and "--version" print the usage or version line to the console's `out`;
// anything else prints the banner there; none of these touches a file. Returns 0 (the
// exit status is not part of the protocol).
int run_plugin(const PluginDescription& plugin, const char* argument, const Console& console,
               const protocol::Workspace& workspace = {});
// Every plug-in's main: run_plugin on argv[1] (argc < 2: no argument) over standard output
// and standard error, in the current directory.
int run_plugin_main(const PluginDescription& plugin, int argc, const char* const* argv);

// The --help text of the plug-in program called `name`.
std::string plugin_usage(const std::string& name);

// The error lines of -e: page and site clippers, and the CSV plug-in and installer.
inline constexpr const char* page_fetch_error = "ERROR: Could not fetch requested page";
inline constexpr const char* file_fetch_error = "ERROR: Could not fetch requested file";

// "DONE", the whole status.out of -n, -a and -p.
inline constexpr const char* done_status = "DONE";

}  // namespace plugin
