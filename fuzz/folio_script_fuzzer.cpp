// The folio compiler's two passes over any script, in the format version the input's
// first byte picks. Every record it writes must read back as a folio record (chunks and
// strings inside the record) through the database inspector.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "builders/foliopress/record_writer.h"
#include "builders/foliopress/script_compiler.h"
#include "formats/report/views.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputBytes input(data, size);
  std::uint8_t version = (input.take() & 1) ? foliopress::default_format_version : 3;

  formats::Database database;
  database.type = "Info";
  database.creator = "SkRt";
  auto append = [&database](std::string_view record) {
    formats::RecordEntry entry;
    entry.offset = static_cast<std::uint32_t>(database.bytes.size());
    entry.size = static_cast<std::uint32_t>(record.size());
    database.records.push_back(entry);
    database.bytes.append(record);
    return true;
  };
  foliopress::compile_script(input.rest(), version, append, fuzz::null_ostream());

  platform::Result<formats::report::Node> view = formats::report::folio_view(database);
  if (!view) {
    std::fprintf(stderr, "compiled record does not read back: %s\n", view.message().c_str());
    std::abort();
  }
  return 0;
}
