// Run-time library loading over dlopen, and nanosleep.
#include "platform/dynamic_library.h"

#include <cerrno>
#include <ctime>
#include <dlfcn.h>

namespace platform {

void LibraryCloser::operator()(void* handle) const {
  if (handle) ::dlclose(handle);
}

Library load_library(const std::string& path) {
  return Library(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* find_symbol(const Library& library, const char* name) {
  if (!library) return nullptr;
  return ::dlsym(library.get(), name);
}

void sleep_milliseconds(unsigned milliseconds) {
  timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
