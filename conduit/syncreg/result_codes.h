// Result codes of the registration library; every other nonzero value is the Conduit
// Manager's own and is passed through unchanged.
#pragma once
#include <cstdint>

namespace syncreg {

constexpr int32_t result_ok = 0;
constexpr int32_t ERR_CONDMGR_MISSING =
    -1201;  // CondMgr.dll did not load from the support directory
constexpr int32_t ERR_CONDMGR_INVALID = -1202;      // an entry point of CondMgr.dll is missing
constexpr int32_t ERR_HSAPI_MISSING = -1203;        // HsApi.dll in neither directory
constexpr int32_t ERR_CONDUIT_DLL_MISSING = -1204;  // the conduit file does not exist
constexpr int32_t ERR_HOTSYNC_BUSY =
    -1205;  // a HotSync is in progress, or its state cannot be read

// The Conduit Manager's "conduit not previously installed".
constexpr int32_t ERR_CONDUIT_NOT_INSTALLED = -1003;

}  // namespace syncreg
