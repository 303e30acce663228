// The -s run: fetch requests for the address list.
#include "plugins/pagegrab/first_script.h"

#include "plugins/pagegrab/clip_files.h"

namespace pagegrab {

std::string first_script(const Settings& settings) {
  std::string script;
  for (std::size_t i = 0; i < settings.addresses.size(); ++i) {
    const std::string& entry = settings.addresses[i];
    if (entry.empty()) continue;  // keeps its number, fetches nothing
    script += "HTTP \"" + entry + "\" " + page_file_name(static_cast<int>(i)) + " -o\n";
  }
  script += "MESSAGE Analyzing Page(s)...\nRETURN\n";
  return script;
}

void run_start(const plugin::Workspace& workspace) {
  Settings settings = read_settings(workspace.params_path());
  workspace.write_status("");
  workspace.append_status(first_script(settings));
}

}  // namespace pagegrab
