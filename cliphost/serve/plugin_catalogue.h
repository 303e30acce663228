// What the pages show of each plug-in: its menu name (-n), about text (-a) and form (-p),
// asked through the host's plug-in runner once and then kept.
#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/plugin_runner.h"
#include "protocol/form.h"

namespace cliphost::serve {

struct PluginInfo {
  std::string name;       // the program's name, e.g. "pagegrab"
  std::string program;    // its path
  std::string menu_name;  // first line of its -n answer, or empty when it gave none
  std::string about;      // its -a answer
  std::optional<protocol::Form> form;
  std::string problem;       // why there is no form (no answer, or the template's faults)
  bool reader_view = false;  // its description says the reader view switch applies
};

class PluginCatalogue {
 public:
  explicit PluginCatalogue(host::PluginFolder folder);

  const host::PluginFolder& folder() const { return folder_; }
  // The plug-ins in the folder, in the runner's order.
  std::vector<std::string> names() const;
  // The plug-in's answers, asked on first use; nothing when `name` is not a plug-in here.
  std::optional<PluginInfo> info(const std::string& name);

 private:
  host::PluginFolder folder_;
  // Where the answers are asked, made absolute at the start: a build in a run thread
  // moves the current directory while pages ask plug-ins.
  std::string scratch_root_;
  std::mutex mutex_;
  std::map<std::string, PluginInfo> known_;
};

}  // namespace cliphost::serve
