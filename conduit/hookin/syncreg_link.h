// Hookin's link to the registration library: entry points found by ordinal.
#pragma once
#include "conduit/hookin/hookin.h"

namespace hookin {

// Fills `calls` from the library's ordinal table (1, 2, 3). When an ordinal is missing
// it says so in a message box and answers false.
bool resolve_syncreg(SyncregCalls& calls);

}  // namespace hookin
