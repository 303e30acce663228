// The inspector's views of a database: its header and record list, a doc's text, a
// folio's objects, a restaurant guide's entries.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formats/database_file.h"
#include "tools/pdbdump/report.h"
#include "tools/pdbdump/text_buffer.h"

namespace pdbdump {

// The views read the database through the container's own checked reader.
using pdb::Database;
using pdb::palm_date;
using pdb::read_database;
using pdb::RecordEntry;

Node header_view(const Database& database);

struct DocText {
  int compression = 0;            // 1 plain, 2 compressed
  std::uint32_t stated_length = 0;
  int stated_count = 0;
  std::size_t record_size = 0;    // the most text one record may hold
  std::string text;               // the document text, lock tag included
  std::string lock_tag;           // "<LOCK=....UZZZ>" or "<LOCK=....RZZZ>", or empty
  std::string lock_mode;          // "every time", "once" or empty
};

// Decodes a doc database ("TEXt"); false with the fault when it is not one, when a
// record does not decode or holds more text than the header's record size, or when the
// header's length or count disagree with the records.
bool read_doc_text(const Database& database, DocText& doc, std::string& fault);
Node doc_view(const Database& database, const DocText& doc);

// A doc's text decoded into a buffer of its own, so a large text is written out without
// being copied or growing a string.
struct DecodedText {
  std::unique_ptr<TextBuffer> buffer;
  std::size_t length = 0;
  std::string_view text() const { return buffer ? std::string_view(buffer->data(), length) : std::string_view(); }
};
// As read_doc_text, with the text in `text` and `doc.text` left empty.
bool decode_doc_text(const Database& database, DocText& doc, DecodedText& text, std::string& fault);

// Each record of a folio database ("Info") decoded; false with the fault (naming the
// record) when a chunk or string runs past its record.
bool folio_view(const Database& database, Node& view, std::string& fault);

// The entries and Custom Labels of a restaurant guide database ("Data", "BrBw").
bool guide_view(const Database& database, Node& view, std::string& fault);

}  // namespace pdbdump
