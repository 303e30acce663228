// The two passes over a folio script: text resources first, then every other object,
// with the record counter, the ID table and the console diagnostics of each pass.
#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>

#include "builders/foliopress/id_table.h"

namespace foliopress {

// Takes one finished record; false when it could not be appended (the sink reports it).
using RecordSink = std::function<bool(std::string_view record)>;

struct CompileTotals {
  int records = 0;  // the record counter after both passes
  int lines = 0;    // lines returned by the reader in the object pass
};

// Runs the text-resource pass and the object pass over the script's bytes, handing each
// record to `append` in database order and printing diagnostics and progress lines.
CompileTotals compile_script(std::string_view script, std::uint8_t format_version,
                             const RecordSink& append, std::ostream& console);

}  // namespace foliopress
