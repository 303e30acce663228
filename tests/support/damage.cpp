// A tmpfs mount per test, and a child killed with SIGKILL after a delay.
#include "tests/support/damage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace support {

// Gives tests the means to damage a write and look at what is left. A SmallDisk makes a unique
// folder and, only when run as root, mounts a size-limited tmpfs on it; its destructor undoes
// both. run_and_kill starts a program in such a folder and cuts it short, and names_in then lists
// what stayed behind.
SmallDisk::SmallDisk(int kib) {
  char pattern[] = "/tmp/kit-disk-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return;
  path_ = pattern;
  if (::geteuid() != 0) return;
  std::string options = "size=" + std::to_string(kib) + "k";
  mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  // Detaching works even while files on the disk are open, and it must come before the removal,
  // which deletes the mount point itself.
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

int run_and_kill(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory, int delay_ms) {
  pid_t child = ::fork();
  if (child == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // The whole delay passes even if the child ends early; unreaped until waitpid, it keeps its
  // process id, so the kill cannot hit another process.
  std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A landed SIGKILL gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error))
    names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace support
