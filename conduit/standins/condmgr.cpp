// Stand-in Conduit Manager (CondMgr.dll): the entry points the registration library looks
// up, over the registry file beside this library. Every call is logged beside it too.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "conduit/standins/conduit_registry.h"
#include "conduit/standins/standin_files.h"
#include "conduit/syncreg/outside_libraries.h"

namespace {

// The Conduit Manager's result codes that this stand-in gives.
constexpr int32_t not_installed = -1003;
// CmInstallCreator gives this for a creator that already has a section.
constexpr int32_t creator_in_use = -1005;
// Covers a registry file that cannot be read, one that does not parse and one that cannot be
// written.
constexpr int32_t registry_unavailable = -1006;
// Given for a text with a line break and for a priority outside 0 to 4.
constexpr int32_t value_not_settable = -1008;
constexpr int32_t buffer_too_small = -1010;
constexpr int32_t value_not_found = -1011;
constexpr int32_t invalid_creator = -1012;
constexpr int32_t invalid_pointer = -1013;
constexpr int32_t invalid_conduit_type = -1015;

constexpr int32_t highest_priority_value = 4;

// Only the address matters; the value is not read here.
const char anchor = 0;  // an address inside this library, to find its folder

std::string registry_path() {
  return standins::file_beside_library(&anchor, standins::registry_file_name);
}

// The entry points return through this, so refused calls are logged with their result as well.
int32_t logged(const std::string& call, int32_t result) {
  return standins::log_call(&anchor, call, result);
}

// A creator ID is four printable characters.
bool valid_creator(const char* creator) {
  // The null test has to come before strlen.
  if (!creator || std::strlen(creator) != 4) return false;
  for (int index = 0; index < 4; ++index) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned they fail the second. Line breaks are refused too, which keeps the "[creator]" line
    // whole.
    if (creator[index] < 0x20 || creator[index] > 0x7E) return false;
  }
  return true;
}

// A line of the registry file cannot hold a line break.
bool storable(std::string_view text) {
  return text.find_first_of("\r\n") == std::string_view::npos;
}

// Reads the registry, applies `change` to the conduit of `creator`, writes it back.
template <typename Change>
int32_t change_conduit(const char* creator, Change change) {
  // Checked before the file is read, so a malformed ID is reported even when the registry is
  // unreadable.
  if (!valid_creator(creator)) return invalid_creator;
  standins::ConduitRegistry registry;
  if (!standins::read_registry(registry_path(), registry)) return registry_unavailable;
  int index = standins::find_conduit(registry, creator);
  if (index < 0) return not_installed;
  // `change` works on the loaded registry through a reference, so what it sets is what gets
  // written. A result other than 0 leaves the file as it was.
  int32_t result = change(registry.conduits[static_cast<std::size_t>(index)]);
  if (result != 0) return result;
  return standins::write_registry(registry_path(), registry) ? 0 : registry_unavailable;
}

int32_t set_text(const char* creator, const char* key, const char* text) {
  // The text is checked before the creator: with both null the answer is invalid_pointer, not
  // invalid_creator.
  if (!text) return invalid_pointer;
  // An "=" in the text is fine, because a line is split at its first "=", the one after the key.
  if (!storable(text)) return value_not_settable;
  return change_conduit(creator, [&](standins::RegisteredConduit& conduit) {
    standins::set_value(conduit.values, key, text);
    return 0;
  });
}

// The text of a number has no line break, so it needs no storable check.
int32_t set_number(const char* creator, const char* key, int32_t value) {
  return change_conduit(creator, [&](standins::RegisteredConduit& conduit) {
    standins::set_value(conduit.values, key, std::to_string(value));
    return 0;
  });
}

// Built from the arguments as the caller passed them, so the log also shows what a refused call
// was given.
std::string text_call(const char* name, const char* creator, const char* text) {
  return std::string(name) + " " + standins::loggable(creator) + " " + standins::loggable(text);
}

std::string number_call(const char* name, const char* creator, int32_t value) {
  return std::string(name) + " " + standins::loggable(creator) + " " + std::to_string(value);
}

}  // namespace

extern "C" {

int32_t CmGetHotSyncExecPath(char* buffer, int32_t* size) {
  const char* call = "CmGetHotSyncExecPath";
  if (!buffer || !size) return logged(call, invalid_pointer);
  standins::ConduitRegistry registry;
  if (!standins::read_registry(registry_path(), registry))
    return logged(call, registry_unavailable);
  // Looked up in the values ahead of the first conduit section, which belong to no conduit.
  const std::string* path = standins::find_value(registry.settings, standins::hotsync_path_key);
  if (!path) return logged(call, value_not_found);
  // One more than the length for the closing null: a path of 20 characters needs 21.
  int32_t needed = static_cast<int32_t>(path->size() + 1);
  // `size` holds the buffer's capacity on the way in and the needed size on the way out. It is set
  // on this failure too, so the caller can come back with a buffer that fits.
  if (*size < needed) {
    *size = needed;
    return logged(call, buffer_too_small);
  }
  // Copies the closing null along with the path.
  std::memcpy(buffer, path->c_str(), path->size() + 1);
  *size = needed;
  return logged(call, 0);
}

int32_t CmInstallCreator(const char* creator, int32_t conduit_type) {
  // The checks sit in a lambda so that each early return still reaches the one logged call below.
  auto install = [&]() -> int32_t {
    if (!valid_creator(creator)) return invalid_creator;
    if (conduit_type != 0 && conduit_type != syncreg::application_conduit_type)
      return invalid_conduit_type;
    standins::ConduitRegistry registry;
    if (!standins::read_registry(registry_path(), registry)) return registry_unavailable;
    // find_conduit stops at the first match, so a second section for the same creator could never
    // be reached.
    if (standins::find_conduit(registry, creator) >= 0) return creator_in_use;
    // A new conduit has only its type. The CmSetCreator calls add the rest one by one, each
    // reading and writing the whole file, and fail with not_installed if they come before this.
    registry.conduits.push_back({creator, {{"Type", std::to_string(conduit_type)}}});
    return standins::write_registry(registry_path(), registry) ? 0 : registry_unavailable;
  };
  return logged(number_call("CmInstallCreator", creator, conduit_type), install());
}

// The text setters differ only in the key they store under. The log text and the change may be
// evaluated in either order, which does not matter as the log text touches no registry.
int32_t CmSetCreatorName(const char* creator, const char* text) {
  return logged(text_call("CmSetCreatorName", creator, text), set_text(creator, "Name", text));
}

int32_t CmSetCreatorDirectory(const char* creator, const char* text) {
  return logged(text_call("CmSetCreatorDirectory", creator, text),
                set_text(creator, "Directory", text));
}

int32_t CmSetCreatorFile(const char* creator, const char* text) {
  return logged(text_call("CmSetCreatorFile", creator, text), set_text(creator, "File", text));
}

int32_t CmSetCreatorRemote(const char* creator, const char* text) {
  return logged(text_call("CmSetCreatorRemote", creator, text), set_text(creator, "Remote", text));
}

int32_t CmSetCreatorModule(const char* creator, const char* text) {
  return logged(text_call("CmSetCreatorModule", creator, text), set_text(creator, "Module", text));
}

int32_t CmSetCreatorInfo(const char* creator, const char* text) {
  return logged(text_call("CmSetCreatorInfo", creator, text), set_text(creator, "Info", text));
}

int32_t CmSetCreatorPriority(const char* creator, int32_t priority) {
  // The range is checked before the creator, so a priority of 5 gives value_not_settable whether
  // or not the conduit exists.
  int32_t result = priority < 0 || priority > highest_priority_value
                       ? value_not_settable
                       : set_number(creator, "Priority", priority);
  return logged(number_call("CmSetCreatorPriority", creator, priority), result);
}

// Unlike the priority, any number is stored.
int32_t CmSetCreatorIntegrate(const char* creator, int32_t value) {
  return logged(number_call("CmSetCreatorIntegrate", creator, value),
                set_number(creator, "Integrate", value));
}

// On success the removed conduit's position in the registry (0 for the first).
int32_t CmRemoveConduitByCreatorID(const char* creator) {
  auto remove = [&]() -> int32_t {
    if (!valid_creator(creator)) return invalid_creator;
    standins::ConduitRegistry registry;
    if (!standins::read_registry(registry_path(), registry)) return registry_unavailable;
    int index = standins::find_conduit(registry, creator);
    if (index < 0) return not_installed;
    // Later conduits move down by one, so a position given by an earlier removal may no longer
    // fit.
    registry.conduits.erase(registry.conduits.begin() + index);
    // The error codes are negative and positions are not, so the sign tells them apart: removing
    // the third conduit gives 2, which is a success.
    return standins::write_registry(registry_path(), registry) ? index : registry_unavailable;
  };
  return logged("CmRemoveConduitByCreatorID " + standins::loggable(creator), remove());
}

}  // extern "C"

// Each entry point has the shape the registration library calls it with.
static_assert(
    std::is_same_v<decltype(&CmGetHotSyncExecPath), syncreg::CmGetHotSyncExecPathFunction>);
static_assert(std::is_same_v<decltype(&CmInstallCreator), syncreg::CmInstallCreatorFunction>);
// Stands for the other text setters too, which have the same parameters and result.
static_assert(std::is_same_v<decltype(&CmSetCreatorName), syncreg::CmSetCreatorTextFunction>);
// CmSetCreatorIntegrate has this same signature.
static_assert(std::is_same_v<decltype(&CmSetCreatorPriority), syncreg::CmSetCreatorValueFunction>);
static_assert(std::is_same_v<decltype(&CmRemoveConduitByCreatorID),
                             syncreg::CmRemoveConduitByCreatorIDFunction>);
