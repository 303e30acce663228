// MAKEDOC and MAKEFOLIO: the builders' own libraries run in-process, as
// textpress and foliopress build the same files, writing straight into the
// output folder.
#pragma once
#include <atomic>
#include <string>

#include "platform/result.h"

namespace host {

// `text_path` and `script_path` are full paths inside the work folder. The
// database file is named by safe_file_name(name, ".pdb") in `output_folder`;
// the builders put it there in one step (a temporary file in that folder
// renamed over it), so a failed build leaves an earlier file of that name as it
// was. `option` is MAKEDOC's "/t", "-t" or empty. The result is the database's path in
// the output folder; `log` gets everything the builder printed, also when it failed.
// `cancel` (may be null) stops a doc build part-way, and then nothing is written.
platform::Result<std::string> build_doc(const std::string& text_path, const std::string& name,
                                        const std::string& option, const std::string& output_folder,
                                        std::string& log,
                                        const std::atomic<bool>* cancel = nullptr);
platform::Result<std::string> build_folio(const std::string& script_path, const std::string& name,
                                          const std::string& output_folder, std::string& log);

}  // namespace host
