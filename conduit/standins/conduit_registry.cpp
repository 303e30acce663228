// Reading and writing the stand-in registry file.
#include "conduit/standins/conduit_registry.h"

#include "platform/files.h"

namespace standins {
namespace {

// Keeps the registry as lines of text: "key=value" lines ahead of the first "[creator]" line are
// settings, and those after it belong to that conduit. Reading and writing take the whole file at
// once, with parse_registry and format_registry as the two directions. The find and set helpers
// work on the loaded copy, so a change lasts only once write_registry has run.
bool parse_value_line(std::string_view line, RegistryValue& value) {
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  // Only the first "=" splits the line: "a=b=c" gives the key "a" and the value "b=c".
  value.key = std::string(line.substr(0, equals));
  value.value = std::string(line.substr(equals + 1));
  return true;
}

// Tested before the line is tried as a value, so "[a=b]" is a section and not a key "[a".
bool is_section_line(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

void append_values(std::string& text, const std::vector<RegistryValue>& values) {
  for (const RegistryValue& value : values) text += value.key + "=" + value.value + "\n";
}

}  // namespace

bool parse_registry(std::string_view text, ConduitRegistry& registry) {
  registry = {};
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may have no line end. Without this case npos + 1 would wrap to 0 and the same
    // text would be read again forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (is_section_line(line)) {
      registry.conduits.push_back({std::string(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    RegistryValue value;
    // One malformed line fails the whole read; the registry then holds only what came before it.
    if (!parse_value_line(line, value)) return false;
    (registry.conduits.empty() ? registry.settings : registry.conduits.back().values)
        .push_back(value);
  }
  return true;
}

std::string format_registry(const ConduitRegistry& registry) {
  std::string text;
  append_values(text, registry.settings);
  for (const RegisteredConduit& conduit : registry.conduits) {
    // The blank line is for the reader's eye, as parsing skips it. With no settings the file
    // starts with the first section.
    if (!text.empty()) text += "\n";
    text += "[" + conduit.creator + "]\n";
    append_values(text, conduit.values);
  }
  return text;
}

bool read_registry(const std::string& path, ConduitRegistry& registry) {
  registry = {};
  // No file yet means an empty registry and not a failure, so the first install can create it.
  if (!platform::file_exists(path)) return true;
  std::string text;
  return platform::read_binary_file(path, text) && parse_registry(text, registry);
}

bool write_registry(const std::string& path, const ConduitRegistry& registry) {
  return platform::write_binary_file(path, format_registry(registry));
}

const std::string* find_value(const std::vector<RegistryValue>& values, std::string_view key) {
  for (const RegistryValue& value : values) {
    if (value.key == key) return &value.value;
  }
  return nullptr;
}

// Changes the first match in place, the one find_value would give, so the order of the lines
// stays; a new key goes to the end.
void set_value(std::vector<RegistryValue>& values, std::string_view key, std::string_view value) {
  for (RegistryValue& existing : values) {
    if (existing.key == key) {
      existing.value = std::string(value);
      return;
    }
  }
  values.push_back({std::string(key), std::string(value)});
}

int find_conduit(const ConduitRegistry& registry, std::string_view creator) {
  for (std::size_t index = 0; index < registry.conduits.size(); ++index) {
    if (registry.conduits[index].creator == creator) return static_cast<int>(index);
  }
  return -1;
}

}  // namespace standins
