// Shared helpers of the cliphost tests: running cliphost, stand-in plug-ins written as
// shell scripts, zip archives made with libzip, text as it lies on disk.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace host_test {

// LF becomes CR LF, as text files lie on disk.
std::string on_disk(const std::string& text);

// cliphost with `arguments`, started in `directory`, killed after `timeout_seconds`.
support::RunResult run_cliphost(const std::vector<std::string>& arguments,
                                const std::string& directory, int timeout_seconds = 120);

// A folder of plug-ins for --plugins: links to the named built plug-ins.
void link_plugins(const std::string& folder, const std::vector<std::string>& names);

// A stand-in plug-in `folder`/`name`: for each mode the exact bytes it leaves in
// status.out (and for -n, -a, -p in data.out, with status.out "DONE"). A mode that is not
// given writes nothing.
struct FakeAnswers {
  std::string form = "[ Stand-in Task ]\nTEXT 2 100 20\nvalue\nName\n";
  std::map<std::string, std::string> status;  // "-s", "-r0", "-r1", "-e"
  std::map<std::string, std::string> shell;   // or a shell command for the mode
};
void write_fake_plugin(const std::string& folder, const std::string& name,
                       const FakeAnswers& answers);

// A zip archive at `path` holding the entries (name, bytes) exactly as named.
void write_zip(const std::string& path,
               const std::vector<std::pair<std::string, std::string>>& entries);

// Every file below `folder`, as paths relative to it, sorted.
std::vector<std::string> files_below(const std::string& folder);

}  // namespace host_test
