// The plug-in's files in the working directory, as the host's commands name them.
#pragma once

namespace fetchinst {

inline constexpr const char* fetched_file = "downin.tmp";  // the fetched file or archive
// The archive folder with the host command's own separator: "ziptmp\".
inline constexpr const char* archive_folder = "ziptmp\\";

}  // namespace fetchinst
