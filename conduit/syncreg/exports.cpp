// The library's exported entry points and its ordinal table.
#include "conduit/syncreg/error_messages.h"
#include "conduit/syncreg/installshield.h"
#include "conduit/syncreg/library_path.h"
#include "conduit/syncreg/registration.h"
#include "conduit/syncreg/syncreg.h"

using syncreg::text_or_empty;

extern "C" {

// Exposes the library through C entry points that convert raw arguments and forward them to the
// syncreg functions. Text pointers go through text_or_empty before anything else sees them. The
// plain install and uninstall calls answer a result code, which the caller can pass to
// DecodeHookinErrorCode to show it. The two InstallShield entry points answer true regardless of
// outcome. A table at the end lists the five functions by ordinal.
int32_t InstallConduit(const char* support_directory, const char* creator,
                       const char* conduit_directory, const char* conduit_file_name,
                       const char* data_directory, const char* data_file_name,
                       const char* remote_database, const char* conduit_name, int32_t priority,
                       const char* information) {
  // Nine of the ten parameters share one type, so a swapped pair would still compile; copying into
  // named fields keeps each value's role visible from here on.
  syncreg::ConduitSettings settings;
  settings.support_directory = text_or_empty(support_directory);
  settings.creator = text_or_empty(creator);
  settings.conduit_directory = text_or_empty(conduit_directory);
  settings.conduit_file_name = text_or_empty(conduit_file_name);
  settings.data_directory = text_or_empty(data_directory);
  settings.data_file_name = text_or_empty(data_file_name);
  settings.remote_database = text_or_empty(remote_database);
  settings.conduit_name = text_or_empty(conduit_name);
  settings.priority = priority;
  settings.information = text_or_empty(information);
  return syncreg::install_conduit(settings);
}

int32_t UninstallConduit(const char* support_directory, const char* creator) {
  return syncreg::uninstall_conduit(text_or_empty(support_directory), text_or_empty(creator));
}

int32_t DecodeHookinErrorCode(int32_t code) { return syncreg::decode_error_code(code); }

// The unnamed parameters are ignored, but they stay because callers pass all five arguments.
bool InstallShieldInstallConduit(const char* /*window*/, const char* /*source_directory*/,
                                 const char* support_directory, const char* conduit_directory,
                                 const char* /*reserved*/) {
  syncreg::installshield_install_memo_conduit(text_or_empty(support_directory),
                                              text_or_empty(conduit_directory));
  // The result code is not returned; a failure reaches the user only through the message box shown
  // inside the call above.
  return true;
}

// Removes nothing: a conduit registered earlier stays registered after this call.
bool InstallShieldUninstallConduit(const char*, const char*, const char*, const char*,
                                   const char*) {
  return true;
}

// The entries hold differently shaped functions under one pointer type, so a pointer must be cast
// back to its real signature before it is called. The entry with null pointers marks the end, and
// new entries go before it.
const SyncregExport syncreg_ordinal_table[] = {
    {syncreg::ordinal_install_conduit, "InstallConduit",
     reinterpret_cast<void (*)()>(&InstallConduit)},
    {syncreg::ordinal_uninstall_conduit, "UninstallConduit",
     reinterpret_cast<void (*)()>(&UninstallConduit)},
    {syncreg::ordinal_decode_error_code, "DecodeHookinErrorCode",
     reinterpret_cast<void (*)()>(&DecodeHookinErrorCode)},
    {syncreg::ordinal_installshield_install, "InstallShieldInstallConduit",
     reinterpret_cast<void (*)()>(&InstallShieldInstallConduit)},
    {syncreg::ordinal_installshield_uninstall, "InstallShieldUninstallConduit",
     reinterpret_cast<void (*)()>(&InstallShieldUninstallConduit)},
    {0, nullptr, nullptr},
};

}  // extern "C"
