// The body of a posted form, read through the HTTP library's content reader so that every
// byte is counted as it is decoded: url-encoded fields, multipart fields and uploads.
#pragma once
#include <httplib.h>

#include <cstddef>
#include <map>
#include <string>

#include "cliphost/serve/form_input.h"

namespace cliphost::serve {

struct PostedUpload {
  std::string file_name;  // as the browser gave it
  std::string content;
};

struct PostedBody {
  PostedFields fields;                          // parts without a file name, or url-encoded
  std::map<std::string, PostedUpload> uploads;  // by field name, parts with a file name
};

// Reads the body of `request` into `body`. The decoded bytes (a gzip body as it inflates,
// a multipart body's parts) are counted against `limit`, and the reading stops as soon as
// they pass it. 0 when the body was read, else the status to answer with: 413 past the
// limit, 400 for a body that could not be read.
int read_posted_body(const httplib::Request& request, const httplib::ContentReader& reader,
                     std::size_t limit, PostedBody& body);

// The fields of an url-encoded text ("a=1&b=x+y"), decoded.
PostedFields url_encoded_fields(const std::string& text);

}  // namespace cliphost::serve
