// Message boxes as lines on standard error.
#include "platform/message_box.h"

#include <cstdio>
#include <string>

namespace platform {

int message_box(std::string_view text, std::string_view caption) {
  std::string line = std::string(caption) + ": " + std::string(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return message_box_ok;
}

}  // namespace platform
