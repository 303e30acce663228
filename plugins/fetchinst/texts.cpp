// The installer plug-in's texts and form template.
#include "plugins/fetchinst/texts.h"

#include "plugins/common/kit_texts.h"

namespace fetchinst {
namespace {

// Supplies the installer's wording and its form; the banner and the about text share their title
// and edition lines.
constexpr const char* title_line = "Universal File/Zip Installer\n";
constexpr const char* own_line = "Linux edition, Quorvane desktop kit\n";

}  // namespace

std::string banner() {
  // The std::string has to come first, because two character pointers cannot be added.
  return std::string(title_line) + own_line +
         "\n"
         "This module fetches palm-format files from\n"
         "the web, extracting them from zip files, if\n"
         "necessary, installing them for the next HotSync\n";
}

std::string menu_name() { return "* Universal File/Zip Installer"; }

std::string about_text() {
  return std::string(title_line) + "Version 2.12.00, May 16, 2006\n" + own_line +
         "\n"
         "This module fetches palm-format files from\n"
         "the web or local path, extracting them from\n"
         "a zip file, if necessary, and installing them\n"
         "for the next HotSync\n";
}

protocol::Form form() {
  // The labels are those read_settings looks up, and default_source is its fallback too.
  // "hostdoc.prc" is only the form's starting value: without params.in that field is empty, which
  // installs all .pdb and .prc files.
  return {"[ Unnamed File/Zip Download ]",
          {
              plugin::plugin_update_control("fetchinst", "Update Download Plug-in"),
              protocol::file_control(300, 200, default_source, source_label),
              protocol::text_control(150, 200, "hostdoc.prc", file_in_archive_label),
          }};
}

}  // namespace fetchinst
