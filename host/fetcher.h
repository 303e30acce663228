// Fetching the HTTP lines of a script into their result files: http and https through
// libcurl, several at once, local paths and file: addresses copied; and the limits a
// whole task's fetches stay within.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace host {

enum class SourceKind { web, local, unsupported };

// "http://" and "https://" (any case) are web addresses; "file:" addresses and
// anything without a "scheme://" are local paths; any other scheme is
// unsupported.
SourceKind source_kind(std::string_view source);
// The local path of a local source: a "file:" address loses "file://" and a
// "localhost" host, and %XX escapes are decoded; a plain path stays as it is. Nothing
// when the path would hold a control character (%00 among them).
std::optional<std::string> local_path(std::string_view source);

struct FetchSettings {
  std::uint64_t max_bytes = 64ull << 20;  // a larger answer or file is refused
  long connect_timeout_seconds = 30;
  long timeout_seconds = 300;  // the whole transfer
  int max_redirects = 10;
  int max_parallel = 8;  // transfers at once
  int max_per_host = 4;  // of them to one host
  // libcurl CONNECT_TO entries "HOST:PORT:CONNECT_HOST:CONNECT_PORT": where a
  // host's connections go instead (a local mirror, or a test server).
  std::vector<std::string> connect_to;
};

// What one task may fetch in all its rounds together. The defaults bound what a hostile
// page can make a task do: 2,000 links, or links to huge files.
struct TaskLimits {
  std::uint64_t max_fetches = 500;
  std::uint64_t max_bytes = 256ull << 20;
  std::uint64_t min_free_bytes = 64ull << 20;  // in each watched folder, or fetching stops
};

// A task's use of its limits, carried from round to round.
struct FetchBudget {
  TaskLimits limits;
  std::vector<std::string> watched_folders;  // the work and output folders
  std::uint64_t fetches = 0;                 // started so far
  std::uint64_t bytes = 0;                   // received so far, kept or not
};

// The message of a fetch that a cancel stopped or never began.
inline constexpr const char* fetch_cancelled = "cancelled";

// What a fetch that succeeded brought.
struct Fetched {
  std::uint64_t bytes = 0;
  std::string content_type;      // the answer's Content-Type (web fetches), as sent
  std::string content_language;  // the answer's Content-Language (web fetches), as sent
};
// A fetch: what it brought, or why it failed (fetch_cancelled when a cancel stopped it).
using FetchResult = platform::Result<Fetched>;

struct FetchJob {
  std::string source;
  std::string destination;  // replaced; on failure no file is left there
};

// Hooks into a round while it runs; each may be empty. All are called on the thread that
// called fetch_round.
struct RoundWatch {
  // The job's bytes so far and its announced length (0 when unknown).
  std::function<void(std::size_t job, std::uint64_t bytes, std::uint64_t total)> on_bytes;
  std::function<void(std::size_t job, const FetchResult& result)> on_done;
  const std::atomic<bool>* cancel = nullptr;  // set: transfers stop, the rest are not begun
};

// Fetches every job, at most settings.max_parallel at once and max_per_host to one host,
// begun in their listed order. Each result file holds exactly the bytes a fetch of its
// job alone gives. Results come back in the jobs' order.
std::vector<FetchResult> fetch_round(const std::vector<FetchJob>& jobs,
                                     const FetchSettings& settings, FetchBudget& budget,
                                     const RoundWatch& watch = {});

}  // namespace host
