// The identities of the items a task delivered, kept per database name between runs in the
// user's state folder, so that a feed task can leave out what an earlier run delivered.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace host {

// At most this many identities are kept per name, the newest.
inline constexpr std::size_t delivered_limit = 5000;

// Where the lists lie: $XDG_STATE_HOME/quorvane/delivered, or
// ~/.local/state/quorvane/delivered when XDG_STATE_HOME is unset, empty or relative.
std::string delivered_folder();

// The file in `folder` that keeps the list of `name`: the database file name rule's
// spelling, with a hash of the name when that spelling changed it (so "News?" and
// "News!" keep lists of their own), and ".txt".
std::string delivered_list_path(const std::string& folder, std::string_view name);

// The kept list of `name`, one identity a line, each ending in "\n" (empty when nothing is
// kept); a failure when the file is there but cannot be read.
platform::Result<std::string> recall_delivered(const std::string& folder, std::string_view name);

// Adds the identities in `lines` (one a line; empty lines passed over) to the list of
// `name`: ones already kept move to the end, then only the newest delivered_limit stay.
// The folder is made when missing; the file is replaced whole. A failure when it could
// not be written (the list is then as it was).
platform::Status remember_delivered(const std::string& folder, std::string_view name,
                                    std::string_view lines);

}  // namespace host
