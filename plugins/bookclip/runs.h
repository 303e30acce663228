// The book plug-in as the host sees it: its texts and its two working runs.
#pragma once
#include "plugins/bookclip/book_archive.h"
#include "plugins/bookclip/book_doc.h"
#include "plugins/common/plugin_frame.h"

namespace bookclip {

// How much of a book is read, and where a new volume starts.
struct BookLimits {
  ArchiveLimits archive;
  std::size_t new_volume_after = DocOptions{}.new_volume_after;
};

// The doc text file of volume `number` from 2 on: "bookout2.tmp", ...
std::string volume_file_name(int number);

// The one message for a book with DRM; BOOK is the book file's name.
std::string encrypted_message(const std::string& book);

// -s: ask the host to fetch the book into bookin.tmp, then start again with -r0.
void write_fetch_script(const protocol::Workspace& workspace, const plugin::Console& console);
// -r0: the fetched book into the doc text bookout.tmp and MAKEDOC, or an "ERROR: " line
// naming what is wrong with it (and no doc text).
void convert_fetched_book(const protocol::Workspace& workspace, const plugin::Console& console,
                          const BookLimits& limits = {});

// Texts, form and the -s and -r0 runs.
plugin::PluginDescription description();

}  // namespace bookclip
