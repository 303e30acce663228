// The doc text of a book: its title and author, an optional contents section, then the
// text of the spine in order, each chapter of the table of contents bookmarked and
// headed where it starts. Also the doc of a single HTML page or text file.
#pragma once
#include <cstdio>
#include <string>

#include "plugins/bookclip/book_archive.h"
#include "plugins/bookclip/book_package.h"

namespace bookclip {

struct DocOptions {
  int output_format = 0;  // 0 the reader's markup, anything else generic doc
  bool contents = true;   // "Table of Contents"
};

// Writes the doc text of `book` to `output`. False, with `problem` (to follow the book's
// name), when a document of the spine cannot be read.
bool write_book_doc(BookArchive& archive, const Book& book, const DocOptions& options,
                    std::FILE* output, std::string& problem);

// A single page (handheld bytes, HTML) or text file under `title` (UTF-8).
void write_page_doc(const std::string& page, const std::string& title, const DocOptions& options,
                    std::FILE* output);
void write_text_doc(const std::string& text, const std::string& title, const DocOptions& options,
                    std::FILE* output);

// The chapters of a book without a table of contents: each linear document of the spine
// with a <title> starts one.
std::vector<Chapter> chapters_from_titles(BookArchive& archive, const Book& book);

}  // namespace bookclip
