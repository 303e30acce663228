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

namespace formats::report {

// The views read the database through the container's own checked reader.
Node header_view(const formats::Database& database);
Node doc_view(const formats::Database& database, const formats::DocText& doc);

// Each record of a folio database ("Info") decoded; false with the fault (naming the
// record) when a chunk or string runs past its record.
bool folio_view(const formats::Database& database, Node& view, std::string& fault);

// The entries and Custom Labels of a restaurant guide database ("Data", "BrBw").
bool guide_view(const formats::Database& database, Node& view, std::string& fault);

}  // namespace formats::report
