// Locating a stand-in library's own folder through dladdr, and the call log.
#include "conduit/standins/standin_files.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/textfile.h"

namespace standins {

// Finds files in a loaded library's own folder and keeps a log of calls there. log_call ties the
// parts together: it builds the log's path from the anchor address, appends one line and hands the
// result back, so a caller can log and return in one statement.
std::string file_beside_library(const void* anchor, std::string_view file_name) {
  Dl_info info{};
  std::string directory = ".";
  // dladdr answers 0 on failure; the path then stays relative to the current directory, as it does
  // for a library name without "/".
  if (::dladdr(anchor, &info) != 0 && info.dli_fname) {
    std::string library_path = info.dli_fname;
    std::size_t separator = library_path.rfind('/');
    if (separator != std::string::npos) directory = library_path.substr(0, separator);
  }
  return directory + "/" + std::string(file_name);
}

// Escaping line breaks keeps each call on one line of the log.
std::string loggable(const char* text) {
  if (!text) return "(null)";
  std::string shown;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') {
      shown += "\\n";
    } else if (*c == '\r') {
      shown += "\\r";
    } else {
      shown += *c;
    }
  }
  return shown;
}

void append_call_log(const std::string& path, std::string_view line) {
  platform::File log = platform::open_file(path, "ab");
  // A log that cannot be opened is skipped silently, so logging never changes a call's result.
  if (!log) return;
  std::fwrite(line.data(), 1, line.size(), log.get());
  std::fputc('\n', log.get());
}

int32_t log_call(const void* anchor, const std::string& call, int32_t result) {
  append_call_log(file_beside_library(anchor, call_log_file_name),
                  call + " -> " + std::to_string(result));
  return result;
}

}  // namespace standins
