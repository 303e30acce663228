// The -s run: fetch requests for the address list.
#include "plugins/pagegrab/first_script.h"

#include "plugins/pagegrab/work_files.h"
#include "protocol/command_script.h"

namespace pagegrab {

std::string first_script(const Settings& settings) {
  protocol::CommandWriter script;
  for (std::size_t i = 0; i < settings.addresses.size(); ++i) {
    const std::string& entry = settings.addresses[i];
    if (entry.empty()) continue;  // keeps its number, fetches nothing
    script.http_quoted(entry, page_file_name(static_cast<int>(i)), /*dash_o=*/true);
  }
  return script.message("Analyzing Page(s)...").again().text();
}

void run_start(const protocol::Workspace& workspace, const plugin::Console&) {
  Settings settings = read_settings(workspace.params_path());
  workspace.write_status(first_script(settings));
}

}  // namespace pagegrab
