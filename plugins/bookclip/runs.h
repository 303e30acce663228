// The book plug-in as the host sees it: its texts and its two working runs.
#pragma once
#include "plugins/bookclip/book_archive.h"
#include "plugins/common/plugin_frame.h"

namespace bookclip {

// The one message for a book with DRM; BOOK is the book file's name.
std::string encrypted_message(const std::string& book);

// -s: ask the host to fetch the book into bookin.tmp, then start again with -r0.
void write_fetch_script(const protocol::Workspace& workspace, const plugin::Console& console);
// -r0: the fetched book into the doc text bookout.tmp and MAKEDOC, or an "ERROR: " line
// naming what is wrong with it (and no doc text).
void convert_fetched_book(const protocol::Workspace& workspace, const plugin::Console& console,
                          const ArchiveLimits& limits = {});

// Texts, form and the -s and -r0 runs.
plugin::PluginDescription description();

}  // namespace bookclip
