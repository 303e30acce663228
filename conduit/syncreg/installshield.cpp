// The Memo Pad conduit as the installer scripts install it.
#include "conduit/syncreg/installshield.h"

#include "conduit/syncreg/error_messages.h"
#include "conduit/syncreg/registration.h"
#include "conduit/syncreg/result_codes.h"

namespace syncreg {

// Reinstalls the Memo Pad conduit with fixed settings and reports the outcome. The old
// registration is removed first, and having none to remove is accepted. Any other uninstall error
// skips the installation. One result variable carries whichever step ran last, so a single message
// call covers both.
void installshield_install_memo_conduit(std::string_view support_directory,
                                        std::string_view conduit_directory) {
  int32_t result = uninstall_conduit(support_directory, "memo");
  if (result == result_ok || result == ERR_CONDUIT_NOT_INSTALLED) {
    ConduitSettings memo;
    memo.support_directory = support_directory;
    memo.creator = "memo";
    memo.conduit_directory = conduit_directory;
    memo.conduit_file_name = "memcn30.dll";
    memo.data_directory = "memopad";
    memo.data_file_name = "memopad.dat";
    memo.remote_database = "MemoDB";
    memo.conduit_name = "Memo Pad (InstallShield v3)";
    memo.priority = 2;
    memo.information = "Installed by InstallShield Version 3";
    result = install_conduit(memo);
  }
  decode_error_code(result);
}

}  // namespace syncreg
