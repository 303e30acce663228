// INSTALL: handheld files copied into the output folder, which is the install queue that
// the next HotSync (or the user) takes them from.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/result.h"

namespace host {

struct Installed {
  std::vector<std::string> files;  // paths in the output folder
  std::string note;                // why nothing was installed (no file matched), or empty
};

// `path` is relative to the work folder (checked with path_inside); its last part may
// hold the wildcards "*" and "?" (letter case is ignored, as on the desktop the scripts
// were written for) and then matches every regular file of that folder, in name order;
// no match installs nothing and is not a failure. A path without a wildcard must name a
// file. `queued_names` gives the name a work file is queued under (a fetched file keeps
// the last part of its address instead of "downin.tmp"); other files keep their own name.
platform::Result<Installed> install_files(const std::string& work_folder, const std::string& path,
                                          const std::string& output_folder,
                                          const std::map<std::string, std::string>& queued_names);

// The name a fetched file is queued under: the last part of its address or path, without
// query or fragment, made safe; empty when nothing usable is left.
std::string queued_name_for_source(const std::string& source);

}  // namespace host
