// Run-time library loading (dlopen, dlsym, dlclose).
#pragma once
#include <memory>
#include <string>

namespace platform {

struct LibraryCloser {
  void operator()(void* handle) const;
};
// An open shared library, closed when it goes out of scope; null if loading failed.
using Library = std::unique_ptr<void, LibraryCloser>;

Library load_library(const std::string& path);
void* find_symbol(const Library& library, const char* name);

}  // namespace platform
