// Hookin: installs or removes one HotSync conduit as its command line says, through the
// registration library's entry points 1 to 3.
#pragma once
#include <string>
#include <vector>

#include "conduit/syncreg/syncreg.h"

namespace hookin {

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
