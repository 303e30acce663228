// What a book is, read from its archive: the container's package document, the metadata
// (title, creators, language), the spine in reading order and the top-level entries of
// its table of contents (the EPUB 3 navigation document, else the EPUB 2 NCX).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "plugins/bookclip/book_archive.h"

namespace bookclip {

struct SpineItem {
  std::string entry;  // the entry's name in the archive
  bool linear = true;
};

// A top-level entry of the table of contents: where its chapter starts.
struct Chapter {
  std::string title;     // UTF-8, white space collapsed
  std::string entry;     // the content document it points into
  std::string fragment;  // the id it starts at; empty: the document's start
};

struct Book {
  std::string title;              // UTF-8; empty when the metadata has none
  std::string author;             // the creators, joined by ", "
  std::string language;           // the first dc:language, e.g. "ru"
  std::vector<SpineItem> spine;   // linear items in order, then the linear="no" ones
  std::vector<Chapter> chapters;  // in the table's order; empty without a table
};

// Why a book cannot be read.
enum class BookFault { none, not_a_book, encrypted };

struct BookReading {
  BookFault fault = BookFault::none;
  std::string problem;  // what is wrong, to follow the book's name ("has no ...")
};

// Reads the container, the package document and the table of contents. Chapters whose
// document is not in the spine are left out.
BookReading read_book(BookArchive& archive, Book& book);

// An address inside the archive: `href` (percent-encoded, maybe with a "#fragment")
// taken relative to the folder of the entry `base`. False when it leaves the archive's
// top (through "..") or is absolute or names another site.
bool resolve_address(std::string_view base, std::string_view href, std::string& entry,
                     std::string& fragment);

}  // namespace bookclip
