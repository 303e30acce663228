// Result codes and their messages, as data.
#include "conduit/syncreg/error_messages.h"

#include "conduit/syncreg/result_codes.h"
#include "platform/message_box.h"

namespace syncreg {
namespace {

// Turns result codes into message texts and shows them in a message box. error_message scans one
// table and falls back to a general text, and decode_error_code passes that text on with the
// library's caption. Success is filtered out before the lookup, because the table describes
// failures only.
struct CodeMessage {
  int32_t code;
  std::string_view text;
};

// Order does not matter as long as each code appears once, since the first match wins. Each text
// ends in its own line break, so a new entry needs one too.
constexpr CodeMessage messages[] = {
    {-1000, "Error: Unknown Conduit Manager error!\n"},
    {-1001, "Error: Conduit Manager, index out of range!\n"},
    {-1002, "Error: Conduit Manager, unable to delete conduit!\n"},
    {-1003, "Error: Conduit Manager, conduit not previously installed!\n"},
    {-1004, "Error: Conduit Manager, out of memory!\n"},
    {-1005, "Error: Conduit Manager, creator id already in use!\n"},
    {-1006, "Error: Conduit Manager, unable to access registry!\n"},
    {-1007, "Error: Conduit Manager, unable to create conduit!\n"},
    {-1008, "Error: Conduit Manager, unable to set conduit value!\n"},
    {-1009, "Error: Conduit Manager, invalid handle passed!\n"},
    {-1010, "Error: Conduit Manager, buffer too small!\n"},
    {-1011, "Error: Conduit Manager, value not found!\n"},
    {-1012, "Error: Conduit Manager, invalid creator id!\n"},
    {-1013, "Error: Conduit Manager, invalid pointer passed!\n"},
    {-1014, "Error: Conduit Manager, unable to install conduit!\n"},
    {-1015, "Error: Conduit Manager, invalid conduit type!\n"},
    {-1016, "Error: Conduit Manager, invalid COM port type!\n"},
    {-1017, "Error: Conduit Manager, function no longer supported!\n"},
    {ERR_CONDMGR_MISSING, "Error: CondMgr.dll not included with installer!\n"},
    {ERR_CONDMGR_INVALID, "Error: invalid CondMgr.dll!\n"},
    {ERR_HSAPI_MISSING, "Error: HSAPI.dll not found!\n"},
    {ERR_CONDUIT_DLL_MISSING, "Error: conduit dll not found!\n"},
    {ERR_HOTSYNC_BUSY, "Error: HotSync in progress!\n"},
};

constexpr std::string_view unknown_error = "Unknown error occurred!\n";

}  // namespace

// The returned view points into a string literal and stays valid for the whole run. For example,
// -1203 gives the HSAPI.dll text, while 1 matches no entry and gives the unknown error.
std::string_view error_message(int32_t code) {
  for (const CodeMessage& message : messages) {
    if (message.code == code) return message.text;
  }
  return unknown_error;
}

int32_t decode_error_code(int32_t code) {
  // Without this test success would be shown as an unknown error, as 0 has no entry.
  if (code == result_ok) return 0;
  // The box's warning icon and owner window have no counterpart on standard error.
  return platform::message_box(error_message(code), message_caption);
}

}  // namespace syncreg
