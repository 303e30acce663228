// The installer script actions: the Memo Pad conduit, installed afresh.
#pragma once
#include <string_view>

namespace syncreg {

// Removes the "memo" conduit, installs it again from `conduit_directory`, and shows the
// outcome (nothing on success).
void installshield_install_memo_conduit(std::string_view support_directory,
                                        std::string_view conduit_directory);

}  // namespace syncreg
