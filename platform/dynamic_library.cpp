// Run-time library loading over dlopen.
#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace platform {

// A dlopen handle is owned by a Library, whose deleter closes it, so symbols found in it are
// usable only while that Library lives.
void LibraryCloser::operator()(void* handle) const {
  if (handle) ::dlclose(handle);
}

Library load_library(const std::string& path) {
  return Library(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* find_symbol(const Library& library, const char* name) {
  // A null handle means RTLD_DEFAULT on Linux, so dlsym would search the whole program instead of
  // failing.
  if (!library) return nullptr;
  return ::dlsym(library.get(), name);
}

}  // namespace platform
