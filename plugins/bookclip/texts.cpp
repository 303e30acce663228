// The book plug-in's texts and form template.
#include "plugins/bookclip/texts.h"

#include "plugins/common/kit_texts.h"

namespace bookclip {
namespace {

// Supplies the wording and the form that description() in runs.cpp hands to the host. The banner
// and the about text share one title and description, while the form's labels are the constants
// read_settings() binds to.
constexpr const char* title = "Quorvane Book Module";
constexpr const char* description =
    "This module converts books (EPUB, or a single\n"
    "HTML or text file) into a doc file with its\n"
    "chapters bookmarked, for reading on the Palm.\n";

}  // namespace

std::string banner() { return plugin::site_banner_text(title, description); }

std::string menu_name() { return "* Book Converter (.EPUB format)"; }

std::string about_text() { return plugin::site_about_text(title, "Version 1.00", description); }

protocol::Form form() {
  using namespace plugin;
  // "book.epub" and the empty name repeat the defaults in Settings; an empty name makes
  // convert_fetched_book() name the database after the book's title.
  return {
      "[ Unnamed Book ]",
      {
          plugin_update_control("bookclip", "Update Book Plug-in"),
          // 199 characters: a longer value would reach the plug-in cut in two lines.
          protocol::file_control(250, 199, "book.epub", book_file_label),
          protocol::text_control(200, 32, "", database_name_label),
          protocol::radio_control(0, {doc_markup_choice, generic_doc_choice}, output_format_label),
          protocol::checkbox_control({1}, {contents_caption}, "Options"),
      }};
}

}  // namespace bookclip
