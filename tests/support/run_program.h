// Runs a built program the way a user or the host would, and reads files back.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace support {

struct RunOptions {
  std::string directory;                           // working directory; empty = current
  std::string input;                               // bytes fed to standard input
  std::map<std::string, std::string> environment;  // added to (or overriding) the inherited one
  int timeout_seconds = 120;                       // the program is killed after this
  std::string argv0;                               // name the program sees as argv[0]; empty = path
};

struct RunResult {
  int exit_status = -1;  // exit code, or 128 + signal number; -1 if it could not start
  std::string out;       // standard output, bytes
  std::string err;       // standard error, bytes
};

RunResult run_program(const std::string& path, const std::vector<std::string>& arguments,
                      const RunOptions& options = {});

std::string read_file(const std::string& path);  // bytes; empty if missing
void write_file(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);

}  // namespace support
