// The book plug-in's settings as the user's form gives them in params.in.
#pragma once
#include <string>

#include "plugins/common/output_format.h"

namespace bookclip {

struct Settings {
  std::string book_file = "book.epub";  // "Book File": a path or an address
  std::string database_name;            // "File Name on Palm"; empty: the book's title
  int output_format = plugin::doc_markup_format;
  bool contents = true;  // "Table of Contents"
};

// Reads the settings found in the params.in at `path`; the rest keep their defaults.
Settings read_settings(const std::string& path);

}  // namespace bookclip
