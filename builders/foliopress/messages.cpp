// printf-style formatting of the console texts.
#include "builders/foliopress/messages.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace foliopress::messages {
namespace {

// Expands printf formats in two passes: the first vsnprintf only measures, the second writes into
// a buffer with room for the NUL. The measuring pass runs on a copy, because a va_list that has
// been read cannot be read again.
std::string vformat(const char* message, std::va_list arguments) {
  std::va_list copy;
  va_copy(copy, arguments);
  int length = std::vsnprintf(nullptr, 0, message, copy);
  va_end(copy);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), message, arguments);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string format(const char* message, ...) {
  std::va_list arguments;
  va_start(arguments, message);
  std::string text = vformat(message, arguments);
  va_end(arguments);
  return text;
}

void print(std::ostream& console, const char* message, ...) {
  std::va_list arguments;
  va_start(arguments, message);
  console << vformat(message, arguments);
  va_end(arguments);
  // Flushed so that text without a line end shows at once.
  console.flush();
}

}  // namespace foliopress::messages
