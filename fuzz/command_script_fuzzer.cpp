// The host's reader of a plug-in's command script (status.out) over any text; every
// command it accepts has a known command word.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/command_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  host::CommandScript script;
  std::string problem;
  if (host::parse_command_script(text, script, problem)) {
    for (const host::Command& command : script.commands)
      if (host::command_word(command.kind) == nullptr) std::abort();
  }
  return 0;
}
