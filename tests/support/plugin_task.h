// A built plug-in run the way the host runs it, in a fresh directory of its own, and the
// checks of the answers every plug-in gives to -n, -a, -p, -e and an unknown switch.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace support {

// The local time the plug-ins take for dates in database names, as the host's tests set it.
inline const std::string plugin_test_clock = "12/20/26|11:06:37 PM";
inline const std::map<std::string, std::string> plugin_test_environment = {
    {"QUORVANE_TEST_CLOCK", plugin_test_clock}};

class PluginTask {
 public:
  explicit PluginTask(std::string program,
                      std::map<std::string, std::string> environment = plugin_test_environment)
      : program_(std::move(program)), environment_(std::move(environment)) {}

  // One start with the mode switch `mode` ("" = no argument) in the task's directory.
  RunResult run(const std::string& mode) const {
    RunOptions options;
    options.directory = directory_.path();
    options.environment = environment_;
    std::vector<std::string> arguments;
    if (!mode.empty()) arguments.push_back(mode);
    return run_program(program_, arguments, options);
  }
  std::string file(const std::string& name) const { return read_file(directory_.file(name)); }
  bool has(const std::string& name) const { return exists(directory_.file(name)); }
  void put(const std::string& name, const std::string& bytes) const {
    write_file(directory_.file(name), bytes);
  }
  const TempDir& directory() const { return directory_; }

 private:
  std::string program_;
  std::map<std::string, std::string> environment_;
  TempDir directory_;
};

// What -n, -a and -p write to data.out (bytes on disk).
struct HostQueryAnswers {
  std::string menu_name;
  std::string about;
  std::string form;
};

// -n, -a and -p each print nothing, write their answer to data.out and exactly "DONE" to
// status.out.
inline void expect_host_query_answers(const PluginTask& task, const HostQueryAnswers& answers) {
  const std::pair<const char*, const std::string*> cases[] = {
      {"-n", &answers.menu_name}, {"-a", &answers.about}, {"-p", &answers.form}};
  for (const auto& [mode, data] : cases) {
    RunResult result = task.run(mode);
    EXPECT_EQ(result.out, "") << mode;
    EXPECT_EQ(task.file("data.out"), *data) << mode;
    EXPECT_EQ(task.file("status.out"), "DONE") << mode;
  }
}

// -e after a failed fetch replaces the old status script with the error line alone and
// writes no data.out.
inline void expect_error_line(const PluginTask& task, const std::string& error_line) {
  task.put("status.out", "HTTP old script\r\n");
  task.run("-e");
  EXPECT_EQ(task.file("status.out"), error_line);
  EXPECT_FALSE(task.has("data.out"));
}

// Each of `modes` prints the banner and writes none of `files` (data.out and status.out
// are always checked).
inline void expect_banner_only(const PluginTask& task, std::initializer_list<const char*> modes,
                               const std::string& banner,
                               std::initializer_list<const char*> files) {
  for (const char* mode : modes) {
    RunResult result = task.run(mode);
    EXPECT_EQ(result.out, banner) << mode;
    EXPECT_EQ(result.err, "") << mode;
    for (const char* name : {"data.out", "status.out"})
      EXPECT_FALSE(task.has(name)) << mode << " wrote " << name;
    for (const char* name : files) EXPECT_FALSE(task.has(name)) << mode << " wrote " << name;
  }
}

}  // namespace support
