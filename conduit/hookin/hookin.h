// Hookin: installs or removes one HotSync conduit as its command line says, through the
// registration library's entry points 1 to 3.
#pragma once
#include <string>
#include <vector>

#include "conduit/syncreg/syncreg.h"

namespace hookin {

// Joined to every argument error message (no final line end).
inline constexpr const char* usage_text =
    "usage: Hookin [/uo] <arguments>\n\nwhere <arguments> is a space-separated list of:\n"
    "\t1. <support_dir>\t- directory containing support dll's (CondMgr, HSAPI)\n"
    "\t2. <creator>\t- creator id\n"
    "\t3. <install_dir>\t- directory of conduit to be installed\n"
    "\t4. <conduit_dll>\t- filename of conduit dll\n"
    "\t5. <data_dir>\t- conduit data directory\n"
    "\t6. <data_filename>\t- conduit data filename\n"
    "\t7. <remote_db>\t- remote database name\n"
    "\t8. <conduit_name>\t- display name of conduit\n"
    "\t9. <priority>\t- conduit priority (0-4)\n"
    "\t10. <info>\t\t- conduit information";

struct SyncregCalls {
  syncreg::InstallConduitFunction install_conduit = nullptr;
  syncreg::UninstallConduitFunction uninstall_conduit = nullptr;
  syncreg::DecodeHookinErrorCodeFunction decode_error_code = nullptr;
};

constexpr int argument_error_status = -1;

// `arguments` without the program name. Argument errors show the usage text in a message
// box and give -1; once the library has been called the status is 0.
int run_hookin(const std::vector<std::string>& arguments, const SyncregCalls& calls);

}  // namespace hookin
