// UNZIP: an archive's files extracted into the folder "ziptmp" of the work folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"

namespace host {

inline constexpr const char* archive_folder_name = "ziptmp";

struct UnzipLimits {
  std::uint64_t max_entry_bytes = 64ull << 20;   // one file
  std::uint64_t max_total_bytes = 256ull << 20;  // all files together
  std::int64_t max_entries = 4096;
};

// Checks every entry first: a name that is absolute, has a ".." part, or holds a NUL
// byte, an entry or total size over the limits, or too many entries refuse the whole
// archive and nothing is extracted. Otherwise `folder` is emptied and created afresh and
// every file is written beneath it (an entry's folders are made as needed; sizes are
// checked again while the bytes are read, whatever the archive claims). The result is
// the extracted files, relative to `folder`; a failure says why nothing was extracted,
// or where it stopped.
platform::Result<std::vector<std::string>> unzip_archive(const std::string& archive_path,
                                                         const std::string& folder,
                                                         const UnzipLimits& limits);

}  // namespace host
