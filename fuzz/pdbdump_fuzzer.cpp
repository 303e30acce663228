// The database inspector on any database file: the file checked and read, then every
// view (header, doc text, folio objects, restaurant entries) built and written both for
// people and as JSON, whatever the database's type says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/report/views.h"
#include "fuzz/fuzz_support.h"
#include "tools/pdbdump/json_writer.h"

namespace {

void write_both(const formats::report::Node& node) {
  formats::report::write_readable(fuzz::null_ostream(), node);
  pdbdump::write_json(fuzz::null_ostream(), node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Result<formats::Database> read =
      formats::read_database(std::string(reinterpret_cast<const char*>(data), size));
  if (!read) return 0;
  formats::Database& database = *read;
  // A database that was read has every record inside the file, in rising order.
  std::uint64_t end = 0;
  for (const formats::RecordEntry& entry : database.records) {
    if (entry.offset < end || std::uint64_t{entry.offset} + entry.size > database.bytes.size())
      std::abort();
    end = entry.offset;
  }
  write_both(formats::report::header_view(database));

  // Each view once as the file says, once as another kind (its check must refuse it or
  // cope with whatever the records hold).
  const char* const types[] = {"TEXt", "Info", "Data"};
  std::string own_type = database.type;
  for (const char* type : types) {
    database.type = own_type == type ? own_type : std::string(type);
    platform::Result<formats::DocText> doc = formats::read_doc_text(database);
    if (doc) write_both(formats::report::doc_view(database, *doc));
    if (platform::Result<formats::report::Node> view = formats::report::folio_view(database))
      write_both(*view);
    if (platform::Result<formats::report::Node> view = formats::report::guide_view(database))
      write_both(*view);
  }
  return 0;
}
