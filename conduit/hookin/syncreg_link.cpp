// Looking up entry points 1 to 3 in the table the library exports.
#include "conduit/hookin/syncreg_link.h"

#include <string>

#include "platform/message_box.h"

namespace hookin {
namespace {

// Finds library functions by number, walking the exported table up to the entry with ordinal 0,
// which ends it. The lookups stop at the first ordinal not found, so one message box is shown and
// the later calls stay unset.
void (*find_ordinal(int32_t ordinal))() {
  for (const SyncregExport* entry = syncreg_ordinal_table; entry->ordinal != 0; ++entry) {
    if (entry->ordinal == ordinal) return entry->address;
  }
  return nullptr;
}

// The cast takes any address for any function type, so each ordinal must be paired with the field
// of its own signature in resolve_syncreg.
template <typename Function>
bool resolve(int32_t ordinal, Function& function) {
  function = reinterpret_cast<Function>(find_ordinal(ordinal));
  if (function) return true;
  platform::message_box("ordinal " + std::to_string(ordinal) + " not found in syncreg",
                        "Hookin.exe");
  return false;
}

}  // namespace

bool resolve_syncreg(SyncregCalls& calls) {
  return resolve(syncreg::ordinal_install_conduit, calls.install_conduit) &&
         resolve(syncreg::ordinal_uninstall_conduit, calls.uninstall_conduit) &&
         resolve(syncreg::ordinal_decode_error_code, calls.decode_error_code);
}

}  // namespace hookin
