// Building the installer's command script.
#include "plugins/fetchinst/install_script.h"

#include <string>

#include "platform/ascii.h"
#include "plugins/fetchinst/work_files.h"
#include "protocol/command_script.h"

namespace fetchinst {
namespace {

constexpr std::string_view archive_ending = ".zip";

}  // namespace

bool is_archive(std::string_view source) {
  return source.size() > archive_ending.size() &&
         platform::ends_with_ignoring_ascii_case(source, archive_ending);
}

// The archive folder's prefix keeps the host command's own separator, "ziptmp\"; the
// file name follows exactly as the user typed it (subfolders and wildcards included).
std::string install_script(std::string_view source, std::string_view file_in_archive) {
  protocol::CommandWriter script;
  script.http_quoted(source, fetched_file).message("Processing File...");
  if (!is_archive(source)) return script.install(fetched_file).done().text();
  script.unzip(fetched_file);
  if (!file_in_archive.empty())
    return script.install(archive_folder + std::string(file_in_archive)).done().text();
  return script.install(archive_folder + std::string("*.pdb"))
      .install(archive_folder + std::string("*.prc"))
      .done()
      .text();
}

}  // namespace fetchinst
