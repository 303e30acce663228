// libcurl transfers and local copies, both written to a ".part" file first and
// renamed over the result file only when complete.
#include "host/fetcher.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "platform/files.h"
#include "platform/textfile.h"

namespace host {
namespace {

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i];
    if (a >= 'A' && a <= 'Z')
      a = static_cast<char>(a - 'A' + 'a');
    if (a != prefix[i])
      return false;
  }
  return true;
}

int hex_value(char character) {
  if (character >= '0' && character <= '9')
    return character - '0';
  if (character >= 'a' && character <= 'f')
    return character - 'a' + 10;
  if (character >= 'A' && character <= 'F')
    return character - 'A' + 10;
  return -1;
}

std::string percent_decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hex_value(text[i + 1]) * 16 +
                                   hex_value(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::string part_path(const std::string &destination) {
  return destination + ".part";
}

// Once per process, before the first transfer.
bool curl_ready() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct CurlCloser {
  void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
struct SlistCloser {
  void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

struct Transfer {
  std::FILE *file;
  std::uint64_t bytes = 0;
  std::uint64_t max_bytes;
  bool too_large = false;
  const FetchProgress *progress;
};

std::size_t write_received(char *data, std::size_t size, std::size_t count,
                           void *user) {
  Transfer &transfer = *static_cast<Transfer *>(user);
  std::size_t length = size * count;
  if (transfer.bytes + length > transfer.max_bytes) {
    transfer.too_large = true;
    return 0; // ends the transfer
  }
  if (std::fwrite(data, 1, length, transfer.file) != length)
    return 0;
  transfer.bytes += length;
  if (*transfer.progress)
    (*transfer.progress)(transfer.bytes);
  return length;
}

std::string too_large_message(std::uint64_t max_bytes) {
  return "larger than the limit of " + std::to_string(max_bytes) + " bytes";
}

FetchResult fetch_web(const std::string &source, std::FILE *file,
                      const FetchSettings &settings,
                      const FetchProgress &progress) {
  FetchResult result;
  if (!curl_ready()) {
    result.message = "the transfer library could not start";
    return result;
  }
  std::unique_ptr<CURL, CurlCloser> curl(curl_easy_init());
  if (!curl) {
    result.message = "the transfer library could not start";
    return result;
  }
  std::unique_ptr<curl_slist, SlistCloser> connect_to;
  for (const std::string &entry : settings.connect_to) {
    curl_slist *grown = curl_slist_append(connect_to.get(), entry.c_str());
    if (grown) {
      connect_to.release();
      connect_to.reset(grown);
    }
  }
  Transfer transfer{file, 0, settings.max_bytes, false, &progress};
  char error_text[CURL_ERROR_SIZE] = "";
  CURL *handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, source.c_str());
  // Only http and https, also after a redirect: a page cannot send the host to
  // file: or any other scheme.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS,
                   static_cast<long>(settings.max_redirects));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT,
                   settings.connect_timeout_seconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, settings.timeout_seconds);
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(settings.max_bytes));
  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "cliphost/1.0");
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");  // every encoding curl can undo
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, write_received);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  if (connect_to)
    curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connect_to.get());
  CURLcode code = curl_easy_perform(handle);
  result.bytes = transfer.bytes;
  if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    result.message = too_large_message(settings.max_bytes);
  } else if (code != CURLE_OK) {
    result.message = error_text[0] ? error_text : curl_easy_strerror(code);
  } else {
    result.ok = true;
    char *content_type = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &content_type) ==
            CURLE_OK &&
        content_type)
      result.content_type = content_type;
  }
  return result;
}

FetchResult copy_local(const std::string &path, std::FILE *file,
                       const FetchSettings &settings,
                       const FetchProgress &progress) {
  FetchResult result;
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    result.message = "no such file: " + path;
    return result;
  }
  platform::File in = platform::open_file(path, "rb");
  if (!in) {
    result.message = "cannot read " + path;
    return result;
  }
  char buffer[65536];
  std::size_t length;
  while ((length = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
    if (result.bytes + length > settings.max_bytes) {
      result.message = too_large_message(settings.max_bytes);
      return result;
    }
    if (std::fwrite(buffer, 1, length, file) != length) {
      result.message = "cannot write the result file";
      return result;
    }
    result.bytes += length;
    if (progress)
      progress(result.bytes);
  }
  if (std::ferror(in.get())) {
    result.message = "cannot read " + path;
    return result;
  }
  result.ok = true;
  return result;
}

} // namespace

SourceKind source_kind(std::string_view source) {
  if (starts_with_nocase(source, "http://") ||
      starts_with_nocase(source, "https://"))
    return SourceKind::web;
  if (starts_with_nocase(source, "file:"))
    return SourceKind::local;
  std::size_t scheme_end = source.find("://");
  if (scheme_end != std::string_view::npos && scheme_end > 0 &&
      source.substr(0, scheme_end).find_first_of("/\\") ==
          std::string_view::npos)
    return SourceKind::unsupported;
  return SourceKind::local;
}

std::string local_path(std::string_view source) {
  if (!starts_with_nocase(source, "file:"))
    return std::string(source);
  std::string_view rest = source.substr(5);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    if (starts_with_nocase(rest, "localhost/"))
      rest.remove_prefix(9);
  }
  return percent_decoded(rest);
}

FetchResult fetch(const std::string &source, const std::string &destination,
                  const FetchSettings &settings,
                  const FetchProgress &progress) {
  FetchResult result;
  std::string part = part_path(destination);
  {
    platform::File file = platform::open_file(part, "wb");
    if (!file) {
      result.message = "cannot create " + part;
      return result;
    }
    switch (source_kind(source)) {
    case SourceKind::web:
      result = fetch_web(source, file.get(), settings, progress);
      break;
    case SourceKind::local:
      result = copy_local(local_path(source), file.get(), settings, progress);
      break;
    case SourceKind::unsupported:
      result.message =
          "unsupported address (only http, https, file: and local paths)";
      break;
    }
    if (result.ok && std::fflush(file.get()) != 0) {
      result.ok = false;
      result.message = "cannot write the result file";
    }
  }
  platform::remove_file(destination);
  if (!result.ok || !platform::rename_file(part, destination)) {
    if (result.ok)
      result = {false, result.bytes, "cannot store the result file", {}};
    platform::remove_file(part);
  }
  return result;
}

} // namespace host
