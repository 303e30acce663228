// Shared by the compiler's unit tests: compile a script in memory, and write bytes as hex.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "builders/foliopress/script_compiler.h"

namespace foliopress::testing {

struct Compiled {
  std::vector<std::string> records;
  std::string console;
};

inline Compiled compile(const std::string& script, std::uint8_t version = 4) {
  Compiled compiled;
  std::ostringstream console;
  RecordSink sink = [&](std::string_view record) {
    compiled.records.emplace_back(record);
    return true;
  };
  compile_script(script, version, sink, console);
  compiled.console = console.str();
  return compiled;
}

// Bytes from hex digits; blanks between them are ignored.
inline std::string hex(std::string_view digits) {
  std::string bytes;
  int high = -1;
  for (char c : digits) {
    int value = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (value < 0) continue;
    if (high < 0) {
      high = value;
    } else {
      bytes += static_cast<char>(high * 16 + value);
      high = -1;
    }
  }
  return bytes;
}

inline std::string repeat(const std::string& bytes, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bytes;
  return out;
}

}  // namespace foliopress::testing
