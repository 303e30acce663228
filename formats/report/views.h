// The report's views of a database: its header and record list, a doc's text, a
// folio's objects, a restaurant guide's entries.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formats/database_file.h"
#include "formats/doc_text.h"
#include "formats/report/report.h"
#include "platform/result.h"

namespace formats::report {

// The views read the database through the container's own checked reader.
Node header_view(const formats::Database& database);
Node doc_view(const formats::Database& database, const formats::DocText& doc);

// Each record of a folio database ("Info") decoded; fails with the fault (naming the
// record) when a chunk or string runs past its record.
platform::Result<Node> folio_view(const formats::Database& database);

// The entries and Custom Labels of a restaurant guide database ("Data", "BrBw"); fails
// when it is not one, or an entry or the labels end inside a string.
platform::Result<Node> guide_view(const formats::Database& database);

}  // namespace formats::report
