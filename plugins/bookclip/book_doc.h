// The doc text of a book: its title and author, an optional contents section, then the
// text of the spine in order, each chapter of the table of contents bookmarked and
// headed where it starts. Also the doc of a single HTML page or text file.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "formats/container.h"
#include "plugins/bookclip/book_archive.h"
#include "plugins/bookclip/book_package.h"

namespace bookclip {

// A doc holds this much text: its record count is signed 16 bits, one record is the doc
// header, and each text record holds 4096 bytes.
inline constexpr std::size_t doc_text_limit = (formats::max_record_count - 1) * std::size_t{4096};

struct DocOptions {
  int output_format = 0;  // 0 the reader's markup, anything else generic doc
  bool contents = true;   // "Table of Contents"
  // A document or chapter that starts when the volume holds more than this goes into a
  // new volume. One document gives at most an entry's worth of text, so a volume stays
  // within what a doc holds.
  std::size_t new_volume_after = doc_text_limit - ArchiveLimits{}.max_entry_bytes;
};

// Where the doc text goes: the first volume's stream and how to open volume 2, 3, ...
// (null when it cannot be).
struct DocOutput {
  // Read back and written again in place when there are more volumes: its contents
  // section then names the volume of each chapter that is not in it.
  std::FILE* stream = nullptr;
  std::function<std::FILE*(int number)> open_volume;
  int volumes = 1;  // how many were written
};

// Writes the doc text of `book` to `output`: one volume, or more for a book whose text a
// doc cannot hold (each later one starts with the title and its number; the contents,
// in volume 1, links to the chapters there and names the volume of the others). False, with
// `problem` (to follow the book's name), when a document of the spine cannot be read or a
// volume cannot be written.
bool write_book_doc(BookArchive& archive, const Book& book, const DocOptions& options,
                    DocOutput& output, std::string& problem);

// A single page (handheld bytes, HTML) or text file under `title` (UTF-8).
void write_page_doc(const std::string& page, const std::string& title, const DocOptions& options,
                    std::FILE* output);
void write_text_doc(const std::string& text, const std::string& title, const DocOptions& options,
                    std::FILE* output);

// The chapters of a book without a table of contents: each linear document of the spine
// with a <title> starts one.
std::vector<Chapter> chapters_from_titles(BookArchive& archive, const Book& book);

}  // namespace bookclip
