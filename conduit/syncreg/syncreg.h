// The exports of the conduit registration library, and the ordinal table through which
// callers such as Hookin find them (1 InstallConduit ... 5 InstallShieldUninstallConduit).
#pragma once
#include <cstdint>

extern "C" {

// Every text is a NUL-terminated string; a null pointer stands for an absent (empty) one.
int32_t InstallConduit(const char* support_directory, const char* creator,
                       const char* conduit_directory, const char* conduit_file_name,
                       const char* data_directory, const char* data_file_name,
                       const char* remote_database, const char* conduit_name, int32_t priority,
                       const char* information);
int32_t UninstallConduit(const char* support_directory, const char* creator);
// 0 for code 0; otherwise the message box's answer.
int32_t DecodeHookinErrorCode(int32_t code);

// The installer script entry points keep their five-argument shape and answer true.
bool InstallShieldInstallConduit(const char* window, const char* source_directory,
                                 const char* support_directory, const char* conduit_directory,
                                 const char* reserved);
bool InstallShieldUninstallConduit(const char* window, const char* source_directory,
                                   const char* support_directory, const char* conduit_directory,
                                   const char* reserved);

// One export by ordinal. The table ends with an entry whose ordinal is 0.
struct SyncregExport {
  int32_t ordinal;
  const char* name;
  void (*address)();
};
extern const SyncregExport syncreg_ordinal_table[];

}  // extern "C"

namespace syncreg {

constexpr int32_t ordinal_install_conduit = 1;
constexpr int32_t ordinal_uninstall_conduit = 2;
constexpr int32_t ordinal_decode_error_code = 3;
constexpr int32_t ordinal_installshield_install = 4;
constexpr int32_t ordinal_installshield_uninstall = 5;

using InstallConduitFunction = decltype(&InstallConduit);
using UninstallConduitFunction = decltype(&UninstallConduit);
using DecodeHookinErrorCodeFunction = decltype(&DecodeHookinErrorCode);
using InstallShieldFunction = decltype(&InstallShieldInstallConduit);

}  // namespace syncreg
