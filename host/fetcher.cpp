// libcurl transfers on one multi handle and local copies, each written to a ".part" file
// first and renamed over its result file only when complete. Every byte received passes
// one Sink, which holds the per-fetch and per-task limits and the free-space check.
#include "host/fetcher.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/textfile.h"

namespace host {
namespace {

constexpr std::uint64_t space_check_step = 1u << 20;  // free space is looked at per MiB
constexpr long poll_milliseconds = 100;               // how soon a cancel is seen

// A byte that ends a C string or steers a terminal: never part of a file name we read.
bool is_control_byte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// %XX escapes decoded; nothing when one of them, or a byte as it stands, is a control
// ("/etc/passwd%00.html" would read /etc/passwd).
std::optional<std::string> percent_decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (text[i] == '%' && i + 2 < text.size() && platform::hex_digit_value(text[i + 1]) >= 0 &&
        platform::hex_digit_value(text[i + 2]) >= 0) {
      byte = static_cast<unsigned char>(platform::hex_digit_value(text[i + 1]) * 16 +
                                        platform::hex_digit_value(text[i + 2]));
      i += 2;
    }
    if (is_control_byte(byte)) return std::nullopt;
    decoded += static_cast<char>(byte);
  }
  return decoded;
}

// Once per process, before the first transfer.
bool curl_ready() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct CurlCloser {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiCloser {
  void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct SlistCloser {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlCloser {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string too_large_message(std::uint64_t max_bytes) {
  return "larger than the limit of " + std::to_string(max_bytes) + " bytes";
}

// The first watched folder with less free space than the limit, if any.
std::optional<std::string> short_of_space(const FetchBudget& budget) {
  for (const std::string& folder : budget.watched_folders) {
    struct statvfs status;
    if (::statvfs(folder.c_str(), &status) != 0) continue;
    std::uint64_t free_bytes = static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
    if (free_bytes < budget.limits.min_free_bytes) return folder;
  }
  return std::nullopt;
}

std::string space_message(const std::string& folder, const FetchBudget& budget) {
  return "less than " + std::to_string(budget.limits.min_free_bytes) + " bytes free in " + folder;
}

// Where the bytes of one fetch go, and the limits they meet on the way.
struct Sink {
  std::FILE* file;
  const FetchSettings& settings;
  FetchBudget& budget;
  std::size_t job;
  const RoundWatch& watch;
  std::uint64_t bytes = 0;
  std::uint64_t total = 0;  // the announced length, 0 when unknown
  std::uint64_t next_space_check = space_check_step;
  std::string stop;  // why the fetch was ended early

  // False, with `stop` set, when the fetch must end here.
  bool take(const char* data, std::size_t length) {
    if (bytes + length > settings.max_bytes) {
      stop = too_large_message(settings.max_bytes);
      return false;
    }
    if (budget.bytes + length > budget.limits.max_bytes) {
      stop = "stopped at the task's limit of " + std::to_string(budget.limits.max_bytes) + " bytes";
      return false;
    }
    if (bytes + length >= next_space_check) {
      next_space_check = bytes + length + space_check_step;
      if (std::optional<std::string> folder = short_of_space(budget)) {
        stop = "stopped: " + space_message(*folder, budget);
        return false;
      }
    }
    if (std::fwrite(data, 1, length, file) != length) {
      stop = "cannot write the result file";
      return false;
    }
    bytes += length;
    budget.bytes += length;
    if (watch.on_bytes) watch.on_bytes(job, bytes, total);
    return true;
  }
};

// One fetch under way: its part file, and for the web its transfer.
struct Transfer {
  std::size_t job;
  std::string part;
  platform::File file;
  Sink sink;
  std::unique_ptr<CURL, CurlCloser> curl;
  std::unique_ptr<curl_slist, SlistCloser> connect_to;
  std::string host;
  char error_text[CURL_ERROR_SIZE] = "";
};

std::size_t write_received(char* data, std::size_t size, std::size_t count, void* user) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  if (transfer.sink.total == 0) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(transfer.curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
            CURLE_OK &&
        length > 0)
      transfer.sink.total = static_cast<std::uint64_t>(length);
  }
  return transfer.sink.take(data, size * count) ? size * count : 0;
}

// The host part of a web address, lower case, for the per-host count.
std::string host_of(const std::string& source) {
  std::unique_ptr<CURLU, UrlCloser> url(curl_url());
  char* host = nullptr;
  if (!url || curl_url_set(url.get(), CURLUPART_URL, source.c_str(), 0) != CURLUE_OK ||
      curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host)
    return source;
  std::string name = platform::lowered_ascii(host);
  curl_free(host);
  return name;
}

// Sets up the transfer's libcurl handle. False when the library cannot start.
bool prepare_web(Transfer& transfer, const std::string& source, const FetchSettings& settings) {
  if (!curl_ready()) return false;
  transfer.curl.reset(curl_easy_init());
  if (!transfer.curl) return false;
  for (const std::string& entry : settings.connect_to) {
    curl_slist* grown = curl_slist_append(transfer.connect_to.get(), entry.c_str());
    if (grown) {
      transfer.connect_to.release();
      transfer.connect_to.reset(grown);
    }
  }
  CURL* handle = transfer.curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, source.c_str());
  // Only http and https, also after a redirect: a page cannot send the host to
  // file: or any other scheme.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, static_cast<long>(settings.max_redirects));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, settings.connect_timeout_seconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, settings.timeout_seconds);
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.max_bytes));
  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "cliphost/1.0");
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");  // every encoding curl can undo
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.error_text);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, write_received);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_PRIVATE, &transfer);
  if (transfer.connect_to) curl_easy_setopt(handle, CURLOPT_CONNECT_TO, transfer.connect_to.get());
  return true;
}

FetchResult web_result(Transfer& transfer, CURLcode code) {
  if (!transfer.sink.stop.empty()) return platform::Failure{transfer.sink.stop};
  if (code == CURLE_FILESIZE_EXCEEDED)
    return platform::Failure{too_large_message(transfer.sink.settings.max_bytes)};
  if (code == CURLE_OPERATION_TIMEDOUT) {
    const FetchSettings& settings = transfer.sink.settings;
    return platform::Failure{
        "no answer in time (" + std::to_string(settings.connect_timeout_seconds) +
        " seconds to connect, " + std::to_string(settings.timeout_seconds) + " in all)"};
  }
  if (code == CURLE_COULDNT_CONNECT)
    return platform::Failure{curl_easy_strerror(code)};  // libcurl's own text carries timings
  if (code != CURLE_OK)
    return platform::Failure{transfer.error_text[0] ? transfer.error_text
                                                    : curl_easy_strerror(code)};
  Fetched fetched;
  fetched.bytes = transfer.sink.bytes;
  char* content_type = nullptr;
  if (curl_easy_getinfo(transfer.curl.get(), CURLINFO_CONTENT_TYPE, &content_type) == CURLE_OK &&
      content_type)
    fetched.content_type = content_type;
  curl_header* language = nullptr;
  if (curl_easy_header(transfer.curl.get(), "Content-Language", 0, CURLH_HEADER, -1, &language) ==
          CURLHE_OK &&
      language && language->value)
    fetched.content_language = language->value;
  return fetched;
}

FetchResult copy_local(const std::string& source, Sink& sink) {
  std::optional<std::string> path = local_path(source);
  if (!path)
    return platform::Failure{"refused local address (a control character in it): " + source};
  platform::ReadFault fault = platform::ReadFault::none;
  platform::File in = platform::open_regular_file(*path, &fault);
  if (!in)
    return platform::Failure{fault == platform::ReadFault::missing
                                 ? "no such file: " + *path
                                 : "cannot read " + *path + ": " +
                                       platform::read_fault_text(fault)};
  struct stat status;
  if (::fstat(::fileno(in.get()), &status) == 0)
    sink.total = static_cast<std::uint64_t>(status.st_size);
  char buffer[65536];
  std::size_t length;
  while ((length = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
    if (!sink.take(buffer, length)) return platform::Failure{sink.stop};
  if (std::ferror(in.get())) return platform::Failure{"cannot read " + *path};
  Fetched fetched;
  fetched.bytes = sink.bytes;
  return fetched;
}

// Closes the part file and puts it in the result file's place, or removes both.
FetchResult store(FetchResult result, Transfer& transfer, const std::string& destination) {
  if (result && std::fflush(transfer.file.get()) != 0)
    result = platform::Failure{"cannot write the result file"};
  transfer.file.reset();
  platform::remove_file(destination);
  if (!result || !platform::rename_file(transfer.part, destination)) {
    if (result) result = platform::Failure{"cannot store the result file"};
    platform::remove_file(transfer.part);
  }
  return result;
}

FetchResult failed(std::string message) { return platform::Failure{std::move(message)}; }

// One round: the jobs not yet begun, the transfers under way, and what has come back.
class Round {
 public:
  Round(const std::vector<FetchJob>& jobs, const FetchSettings& settings, FetchBudget& budget,
        const RoundWatch& watch)
      : jobs_(jobs),
        settings_(settings),
        budget_(budget),
        watch_(watch),
        results_(jobs.size(), failed("not fetched")) {
    for (std::size_t job = 0; job < jobs.size(); ++job) waiting_.push_back(job);
  }

  std::vector<FetchResult> run() {
    multi_.reset(curl_multi_init());
    // The share per host is kept by begin_waiting, by the host each address names: libcurl
    // would count by where connections go, which --connect-to makes one place.
    if (multi_) {
      curl_multi_setopt(multi_.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS,
                        static_cast<long>(settings_.max_parallel));
    }
    for (;;) {
      if (watch_.cancel && watch_.cancel->load()) {
        cancel_all();
        break;
      }
      begin_waiting();
      if (under_way_.empty()) {
        if (waiting_.empty()) break;
        continue;
      }
      int running = 0;
      curl_multi_perform(multi_.get(), &running);
      collect_finished();
      if (!under_way_.empty())
        curl_multi_poll(multi_.get(), nullptr, 0, poll_milliseconds, nullptr);
    }
    return std::move(results_);
  }

 private:
  void finish(std::size_t job, FetchResult result) {
    results_[job] = std::move(result);
    if (watch_.on_done) watch_.on_done(job, results_[job]);
  }

  // Begins waiting jobs in their order while there is room, passing over those whose
  // host has its share of transfers already, and those whose result file an earlier job
  // still has to write: two lines naming one file leave it as the later one makes it.
  void begin_waiting() {
    std::map<std::string, int> per_host;
    std::set<std::string> busy;  // result files of jobs under way or passed over
    for (const auto& transfer : under_way_) {
      ++per_host[transfer->host];
      busy.insert(jobs_[transfer->job].destination);
    }
    for (auto job = waiting_.begin(); job != waiting_.end();) {
      if (static_cast<int>(under_way_.size()) >= settings_.max_parallel) return;
      const FetchJob& fetch = jobs_[*job];
      std::string host;
      if (source_kind(fetch.source) == SourceKind::web) host = host_of(fetch.source);
      bool host_full = !host.empty() && per_host[host] >= settings_.max_per_host;
      if (busy.count(fetch.destination) || host_full) {
        busy.insert(fetch.destination);
        ++job;
        continue;
      }
      if (begin(*job, host)) {
        ++per_host[host];
        busy.insert(fetch.destination);
      }
      job = waiting_.erase(job);
    }
  }

  // True when a web transfer was added to the multi handle.
  bool begin(std::size_t job, const std::string& host) {
    const FetchJob& fetch = jobs_[job];
    SourceKind kind = source_kind(fetch.source);
    if (kind == SourceKind::unsupported) {
      platform::remove_file(fetch.destination);
      finish(job, failed("unsupported address (only http, https, file: and local paths)"));
      return false;
    }
    if (budget_.fetches >= budget_.limits.max_fetches) {
      platform::remove_file(fetch.destination);
      finish(job, failed("not fetched: the task's limit of " +
                         std::to_string(budget_.limits.max_fetches) + " fetches is reached"));
      return false;
    }
    if (std::optional<std::string> folder = short_of_space(budget_)) {
      platform::remove_file(fetch.destination);
      finish(job, failed("not fetched: " + space_message(*folder, budget_)));
      return false;
    }
    ++budget_.fetches;
    std::string part = fetch.destination + ".part";
    platform::File file = platform::open_file(part, "wb");
    if (!file) {
      platform::remove_file(fetch.destination);
      finish(job, failed("cannot create " + part));
      return false;
    }
    std::FILE* stream = file.get();
    auto transfer = std::unique_ptr<Transfer>(new Transfer{
        job, part, std::move(file), Sink{stream, settings_, budget_, job, watch_}, {}, {}, host});
    if (kind == SourceKind::local) {
      FetchResult copied = copy_local(fetch.source, transfer->sink);
      finish(job, store(std::move(copied), *transfer, fetch.destination));
      return false;
    }
    if (!multi_ || !prepare_web(*transfer, fetch.source, settings_) ||
        curl_multi_add_handle(multi_.get(), transfer->curl.get()) != CURLM_OK) {
      finish(job,
             store(failed("the transfer library could not start"), *transfer, fetch.destination));
      return false;
    }
    under_way_.push_back(std::move(transfer));
    return true;
  }

  void collect_finished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      for (auto transfer = under_way_.begin(); transfer != under_way_.end(); ++transfer) {
        if ((*transfer)->curl.get() != message->easy_handle) continue;
        CURLcode code = message->data.result;  // `message` is not valid after the removal
        curl_multi_remove_handle(multi_.get(), (*transfer)->curl.get());
        std::size_t job = (*transfer)->job;
        finish(job, store(web_result(**transfer, code), **transfer, jobs_[job].destination));
        under_way_.erase(transfer);
        break;
      }
    }
  }

  void cancel_all() {
    for (auto& transfer : under_way_) {
      curl_multi_remove_handle(multi_.get(), transfer->curl.get());
      finish(transfer->job,
             store(failed(fetch_cancelled), *transfer, jobs_[transfer->job].destination));
    }
    under_way_.clear();
    for (std::size_t job : waiting_) {
      platform::remove_file(jobs_[job].destination);
      finish(job, failed(fetch_cancelled));
    }
    waiting_.clear();
  }

  const std::vector<FetchJob>& jobs_;
  const FetchSettings& settings_;
  FetchBudget& budget_;
  const RoundWatch& watch_;
  std::vector<FetchResult> results_;
  std::vector<std::size_t> waiting_;
  std::vector<std::unique_ptr<Transfer>> under_way_;
  std::unique_ptr<CURLM, MultiCloser> multi_;
};

}  // namespace

SourceKind source_kind(std::string_view source) {
  if (platform::starts_with_ignoring_ascii_case(source, "http://") ||
      platform::starts_with_ignoring_ascii_case(source, "https://"))
    return SourceKind::web;
  if (platform::starts_with_ignoring_ascii_case(source, "file:")) return SourceKind::local;
  std::size_t scheme_end = source.find("://");
  if (scheme_end != std::string_view::npos && scheme_end > 0 &&
      source.substr(0, scheme_end).find_first_of("/\\") == std::string_view::npos)
    return SourceKind::unsupported;
  return SourceKind::local;
}

std::optional<std::string> local_path(std::string_view source) {
  if (!platform::starts_with_ignoring_ascii_case(source, "file:")) {
    for (char c : source)
      if (is_control_byte(static_cast<unsigned char>(c))) return std::nullopt;
    return std::string(source);
  }
  std::string_view rest = source.substr(5);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    if (platform::starts_with_ignoring_ascii_case(rest, "localhost/")) rest.remove_prefix(9);
  }
  return percent_decoded(rest);
}

std::vector<FetchResult> fetch_round(const std::vector<FetchJob>& jobs,
                                     const FetchSettings& settings, FetchBudget& budget,
                                     const RoundWatch& watch) {
  return Round(jobs, settings, budget, watch).run();
}

}  // namespace host
