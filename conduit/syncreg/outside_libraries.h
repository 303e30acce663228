// What the registration library expects of the Conduit Manager and HotSync API libraries:
// their file names and the shape of each entry point it looks up by name.
#pragma once
#include <cstdint>

namespace syncreg {

constexpr const char* conduit_manager_file_name = "CondMgr.dll";
constexpr const char* hotsync_api_file_name = "HsApi.dll";

// The path buffer handed to CmGetHotSyncExecPath.
constexpr int32_t hotsync_path_buffer_size = 260;
constexpr int32_t application_conduit_type = 1;

extern "C" {
// buffer of *size characters; 0 on success, the buffer then holds a NUL-terminated path.
using CmGetHotSyncExecPathFunction = int32_t (*)(char* buffer, int32_t* size);
using CmInstallCreatorFunction = int32_t (*)(const char* creator, int32_t conduit_type);
// CmSetCreatorName, ...Directory, ...File, ...Remote, ...Module, ...Info
using CmSetCreatorTextFunction = int32_t (*)(const char* creator, const char* text);
// CmSetCreatorPriority, CmSetCreatorIntegrate
using CmSetCreatorValueFunction = int32_t (*)(const char* creator, int32_t value);
using CmRemoveConduitByCreatorIDFunction = int32_t (*)(const char* creator);

// 0 while the HotSync manager runs.
using HsCheckApiStatusFunction = int32_t (*)();
// 0 on success; *status is 0 when no synchronisation is in progress.
using HsGetSyncStatusFunction = int32_t (*)(uint32_t* status);
// status 0 asks the manager to close, 1 to start; the result is not used.
using HsSetAppStatusFunction = int32_t (*)(int32_t status, uint32_t flags);
}

constexpr int32_t hotsync_close_request = 0;
constexpr int32_t hotsync_start_request = 1;

}  // namespace syncreg
