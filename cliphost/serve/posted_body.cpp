// Reading a posted form through the library's content reader, within a limit.
#include "cliphost/serve/posted_body.h"

#include "cliphost/serve/guarded_server.h"

namespace cliphost::serve {

// Turns a posted body into fields and uploads while counting its bytes against a limit. A
// multipart body is gathered part by part; any other body is collected whole and then split here
// at each '&' and the first '='. Decoding comes after the splitting, so "a=1%262" gives the value
// "1&2".
PostedFields url_encoded_fields(const std::string& text) {
  PostedFields fields;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('&', at);
    if (end == std::string::npos) end = text.size();
    std::string pair = text.substr(at, end - at);
    if (!pair.empty()) {
      std::size_t equals = pair.find('=');
      std::string name = pair.substr(0, equals);
      std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
      fields.emplace(httplib::detail::decode_url(name, true),
                     httplib::detail::decode_url(value, true));
    }
    at = end + 1;
  }
  return fields;
}

int read_posted_body(const httplib::Request& request, const httplib::ContentReader& reader,
                     std::size_t limit, PostedBody& body) {
  std::size_t taken = 0;
  bool too_large = false;
  auto count = [&](std::size_t length) {
    taken += length;
    too_large = taken > limit;
    return !too_large;
  };
  bool read;
  if (request.is_multipart_form_data()) {
    httplib::MultipartFormData part;
    std::string content;
    auto finish_part = [&] {
      // Nothing is pending when the first header arrives, so that call stores nothing.
      if (part.name.empty() && content.empty()) return;
      if (part.filename.empty())
        body.fields.emplace(part.name, std::move(content));
      else
        body.uploads[part.name] = {part.filename, std::move(content)};
      content.clear();
    };
    read = reader(
        [&](const httplib::MultipartFormData& header) {
          // A new header is what ends the part before it; the last part has none after it and is
          // stored once reading succeeds.
          finish_part();
          part = header;
          return count(header.name.size() + header.filename.size());
        },
        [&](const char* data, std::size_t length) {
          // Counted before appending, so the text held never passes the limit; exactly `limit`
          // bytes still fit.
          if (!count(length)) return false;
          content.append(data, length);
          return true;
        });
    if (read) finish_part();
  } else {
    std::string text;
    read = reader([&](const char* data, std::size_t length) {
      if (!count(length)) return false;
      text.append(data, length);
      return true;
    });
    if (read) body.fields = url_encoded_fields(text);
  }
  // Tested before `read`, since stopping at the limit makes the reader fail too and would
  // otherwise answer 400.
  if (too_large || request_body_cut_off()) return 413;
  return read ? 0 : 400;
}

}  // namespace cliphost::serve
