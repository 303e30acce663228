// The files the stand-in libraries keep beside themselves, and the call log they share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace standins {

// Beside CondMgr.dll: the conduit registry and the HotSync manager's program path.
constexpr const char* registry_file_name = "conduits.txt";
// Beside HsApi.dll: the HotSync manager's state, one line.
constexpr const char* hotsync_state_file_name = "hotsync.txt";
// Beside either: one line per call, appended, so the order of calls can be read back.
constexpr const char* call_log_file_name = "calls.log";

// Path of `file_name` in the folder of the loaded library that holds `anchor`.
std::string file_beside_library(const void* anchor, std::string_view file_name);

// A text for a log line: null shows as "(null)", line breaks as \n and \r.
std::string loggable(const char* text);

// Appends `line` and a line end to the call log at `path` (created when missing).
void append_call_log(const std::string& path, std::string_view line);

// Appends "`call` -> `result`" to the call log beside the library that holds `anchor`,
// and answers `result`.
int32_t log_call(const void* anchor, const std::string& call, int32_t result);

}  // namespace standins
