// Doing the damage a durable write must survive: a small disk that fills up,
// and a program killed part-way through.
#pragma once
#include <string>
#include <vector>

namespace support {

// A tmpfs of `kib` KiB mounted on a fresh folder for one test, unmounted and
// removed afterwards. Mounting needs root: `mounted()` is false otherwise and
// the test skips.
class SmallDisk {
 public:
  explicit SmallDisk(int kib);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  bool mounted_ = false;
};

// Starts `program` with `arguments` in `directory` (standard streams to
// /dev/null), sends it SIGKILL after `delay_ms` milliseconds and waits for it.
// Returns the exit status, or 128 + the signal when the kill landed.
int run_and_kill(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory, int delay_ms);

// The names in `folder`, sorted.
std::vector<std::string> names_in(const std::string& folder);

}  // namespace support
