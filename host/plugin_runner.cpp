// fork and exec of a plug-in in its work folder, and reading its answer files.
#include "host/plugin_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "host/work_paths.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "protocol/exchange_files.h"

namespace host {
namespace {

bool is_program(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// One line of a description file: the value of a word the host knows.
void read_description_line(std::string_view line, PluginDescription& description) {
  std::size_t blank = line.find(' ');
  std::string_view word = line.substr(0, blank);
  std::string_view value = blank == std::string_view::npos ? "" : line.substr(blank + 1);
  if (word == "order") {
    int order = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), order);
    if (error == std::errc() && end == value.data() + value.size()) description.order = order;
  } else if (word == "reader-view") {
    description.reader_view = value == "yes";
  }
}

bool is_described_plugin(const std::string& path) {
  return is_program(path) && read_plugin_description(path).has_value();
}

// In the child: the work folder as current directory, no standard input, the
// plug-in's console lines shown or dropped.
[[noreturn]] void exec_plugin(const std::string& program, const std::string& mode,
                              const std::string& work_folder, bool show_output) {
  int null_device = ::open("/dev/null", O_RDWR);
  if (null_device >= 0) {
    ::dup2(null_device, 0);
    if (!show_output) {
      ::dup2(null_device, 1);
      ::dup2(null_device, 2);
    } else {
      ::dup2(2, 1);
    }
  }
  // The plug-in gets none of the host's other descriptors (sockets of a serving
  // host).
  ::close_range(3, ~0U, 0);
  if (::chdir(work_folder.c_str()) != 0) ::_exit(126);
  const char* argv[] = {program.c_str(), mode.c_str(), nullptr};
  ::execv(program.c_str(), const_cast<char* const*>(argv));
  ::_exit(127);
}

enum class Ending { exited, timed_out, cancelled };

// Waits for the child; kills it when the time is up or the run is cancelled. The child's
// process descriptor ends the wait as soon as it exits (a sleep alone would add up to its
// length to every run); the flag and the clock are looked at every 5 ms.
Ending wait_for(pid_t child, const RunSettings& settings) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(settings.timeout_seconds);
  // Through syscall(): this C library declares pidfd_open without C linkage for C++.
  int process = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  auto ended = [process](Ending ending) {
    if (process >= 0) ::close(process);
    return ending;
  };
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) return ended(Ending::exited);
    bool cancelled = settings.cancel && settings.cancel->load();
    if (cancelled || std::chrono::steady_clock::now() >= deadline) {
      ::kill(child, SIGKILL);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return ended(cancelled ? Ending::cancelled : Ending::timed_out);
    }
    pollfd exit_wait{process, POLLIN, 0};
    // A signal ends the poll early, and the flag is looked at again at once.
    if (process < 0 || (::poll(&exit_wait, 1, 5) < 0 && errno != EINTR))
      platform::sleep_milliseconds(5);
  }
}

}  // namespace

std::optional<PluginDescription> read_plugin_description(const std::string& program) {
  std::string text;
  if (!platform::read_text_file(program + std::string(plugin_description_ending), text))
    return std::nullopt;
  PluginDescription description;
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.front() != '#') read_description_line(line, description);
  }
  return description;
}

std::vector<std::string> find_plugins(const PluginFolder& folder) {
  std::vector<std::pair<int, std::string>> described;
  std::vector<std::string> others;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder.path, error)) {
    std::string name = item.path().filename().string();
    std::string path = item.path().string();
    if (!is_program(path)) continue;
    if (std::optional<PluginDescription> description = read_plugin_description(path))
      described.push_back({description->order, name});
    else if (folder.any_program)
      others.push_back(name);
  }
  std::sort(described.begin(), described.end());
  std::sort(others.begin(), others.end());
  std::vector<std::string> found;
  for (auto& [order, name] : described) found.push_back(std::move(name));
  found.insert(found.end(), others.begin(), others.end());
  return found;
}

std::optional<std::string> plugin_path(const PluginFolder& folder, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    return std::nullopt;
  std::string path = folder.path + "/" + name;
  if (!is_program(path)) return std::nullopt;
  if (!folder.any_program && !is_described_plugin(path)) return std::nullopt;
  return path;
}

bool takes_reader_view(const std::string& program) {
  std::optional<PluginDescription> description = read_plugin_description(program);
  return description && description->reader_view;
}

PluginAnswer run_plugin_program(const std::string& program, const std::string& mode,
                                const std::string& work_folder, const RunSettings& settings) {
  PluginAnswer answer;
  // The child enters the work folder before exec, so a relative --plugins path
  // would no longer name the program there.
  const std::string absolute_program = absolute_folder(program);
  protocol::Workspace workspace{work_folder};
  platform::remove_file(workspace.data_path());
  platform::remove_file(workspace.status_path());
  pid_t child = ::fork();
  if (child < 0) return answer;
  if (child == 0) exec_plugin(absolute_program, mode, work_folder, settings.show_output);
  answer.started = true;
  Ending ending = wait_for(child, settings);
  answer.timed_out = ending == Ending::timed_out;
  answer.cancelled = ending == Ending::cancelled;
  if (answer.cancelled) return answer;
  answer.has_status = platform::read_text_file(workspace.status_path(), answer.status);
  answer.has_data = platform::read_text_file(workspace.data_path(), answer.data);
  return answer;
}

PluginReply ask_plugin(const std::string& program, const std::string& mode) {
  ScratchFolder scratch("cliphost-ask-");
  PluginReply reply;
  reply.folder_made = !scratch.path().empty();
  if (!reply.folder_made) return reply;
  RunSettings settings;
  settings.timeout_seconds = answer_timeout_seconds;
  PluginAnswer answer = run_plugin_program(program, mode, scratch.path(), settings);
  if (answer.has_data && answer.has_status && !answer.timed_out)
    reply.data = std::move(answer.data);
  return reply;
}

}  // namespace host
