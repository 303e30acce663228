// The stand-in Conduit Manager's registry: a plain text file of settings and conduits.
//
//   HotSync=/opt/palm/HotSync.exe      settings before the first conduit
//
//   [memo]                             one section per creator ID
//   Type=1
//   Name=/opt/conduits/memcn30.dll
//   ...
//
// Blank lines are ignored; any other line without "=" makes the file unreadable.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace standins {

struct RegistryValue {
  std::string key;
  std::string value;
};

struct RegisteredConduit {
  std::string creator;
  std::vector<RegistryValue> values;  // in the order they were first set
};

struct ConduitRegistry {
  std::vector<RegistryValue> settings;
  std::vector<RegisteredConduit> conduits;
};

// The HotSync manager's program path (or its directory) is the setting "HotSync".
constexpr const char* hotsync_path_key = "HotSync";

bool parse_registry(std::string_view text, ConduitRegistry& registry);
std::string format_registry(const ConduitRegistry& registry);

// A missing file is an empty registry; false when the file cannot be read or parsed.
bool read_registry(const std::string& path, ConduitRegistry& registry);
bool write_registry(const std::string& path, const ConduitRegistry& registry);

// The value of `key`, or null.
const std::string* find_value(const std::vector<RegistryValue>& values, std::string_view key);
// Replaces the value of `key`, or adds it at the end.
void set_value(std::vector<RegistryValue>& values, std::string_view key, std::string_view value);

// Position of the conduit for `creator` in the registry, or -1.
int find_conduit(const ConduitRegistry& registry, std::string_view creator);

}  // namespace standins
