// Doc databases read: the doc header record, the text records decoded, the lock tag.
#include "formats/doc_text.h"

#include <cstring>
#include <memory>

#include "formats/big_endian.h"
#include "formats/doc_decoder.h"

namespace formats {
namespace {

// Decodes a doc database in one pass, each stage relying on the one before. The header record is
// checked first, because its compression value decides both how much room the text gets and how
// each record is turned into text. The text records are then written back to back into one buffer,
// and their total must equal the header's stated length before the lock tag is looked for. A fault
// at any stage ends the decode with a message. The string-returning variant runs the same path and
// copies the finished text.
constexpr std::size_t doc_header_size = 16;
constexpr std::size_t lock_tag_length = 15;
constexpr std::size_t text_record_limit = 65536;

std::string record_fault(std::size_t index, const std::string& what) {
  return "record " + std::to_string(index) + ": " + what;
}

// The tag is matched by position: "<LOCK=" at 0 to 5, four characters at 6 to 9 that are not
// checked, the mode letter at 10 and "ZZZ>" at 11 to 14. "<LOCK=1234RZZZ>" gives mode "once". The
// tag is copied, not cut out, so the text keeps it.
void find_lock_tag(std::string_view text, DocText& doc) {
  if (text.size() < lock_tag_length || text.compare(0, 6, "<LOCK=") != 0 ||
      text.compare(11, 4, "ZZZ>") != 0)
    return;
  char mode = text[10];
  if (mode != 'U' && mode != 'R') return;
  doc.lock_tag = text.substr(0, lock_tag_length);
  doc.lock_mode = mode == 'U' ? "every time" : "once";
}

// The room the decoder needs for all text records, one after the other.
std::size_t text_room(const Database& database, int compression) {
  std::size_t room = 0;
  for (std::size_t index = 1; index < database.records.size(); ++index) {
    std::size_t size = database.records[index].size;
    // Must use the same limit as the decode call in decode_records, since this sum is the only
    // sizing of the buffer that call writes into.
    room += compression == 1 ? size : doc_record_room(size, text_record_limit);
  }
  return room;
}

// The type, the doc header record and its record count.
platform::Result<DocText> read_doc_header(const Database& database) {
  DocText doc;
  if (database.type != "TEXt")
    return platform::Failure{"not a doc database (type \"" + database.type + "\")"};
  // The size test has to come before the loads below, which read as far as byte 11 of the record.
  if (database.records.empty() || database.records[0].size < doc_header_size)
    return platform::Failure{"record 0: no 16-byte doc header record"};
  std::string_view header = database.record(0);
  doc.compression = load_u16_be(header.data());
  doc.stated_length = load_u32_be(header.data() + 4);
  doc.stated_count = load_u16_be(header.data() + 8);
  doc.record_size = load_u16_be(header.data() + 10);
  if (doc.compression != 1 && doc.compression != 2)
    return platform::Failure{"record 0: unknown compression " + std::to_string(doc.compression)};
  // Record 0 is the header, so a database of 4 records holds 3 text records. The empty case has
  // already been refused, so the result is at least 0.
  int text_records = static_cast<int>(database.records.size()) - 1;
  if (doc.stated_count != text_records)
    return platform::Failure{"record 0: the doc header says " + std::to_string(doc.stated_count) +
                             " text records, the database holds " + std::to_string(text_records)};
  return doc;
}

// Every text record, one after the other, into `out` (text_room bytes). A
// record that holds more text than the header's record size is a fault: a
// reader sizes its buffer by that field.
platform::Result<std::size_t> decode_records(const Database& database, const DocText& doc,
                                             char* out) {
  std::size_t length = 0;
  for (std::size_t index = 1; index < database.records.size(); ++index) {
    std::string_view record = database.record(index);
    // A plain record's text is as long as the record; a compressed one hands this variable to the
    // decoder.
    std::size_t produced = record.size();
    if (doc.compression == 1) {
      std::memcpy(out + length, record.data(), record.size());
    } else {
      DecodeResult result = decode_doc_record_to(record, out + length, produced, text_record_limit);
      if (result != DecodeResult::ok)
        return platform::Failure{record_fault(index, describe(result))};
    }
    // A record size of 4096 accepts 4096 bytes or fewer and refuses 4097.
    if (produced > doc.record_size)
      return platform::Failure{
          record_fault(index, std::to_string(produced) +
                                  " bytes of text, more than the doc header's record size " +
                                  std::to_string(doc.record_size))};
    length += produced;
  }
  return length;
}

}  // namespace

platform::Result<DocText> decode_doc_text(const Database& database, DecodedText& text) {
  // Cleared first, so a reused DecodedText shows no text from an earlier call if the header is
  // refused.
  text.length = 0;
  platform::Result<DocText> doc = read_doc_header(database);
  if (!doc) return doc;
  text.buffer = std::make_unique<TextBuffer>(text_room(database, doc->compression));
  if (!text.buffer->data()) return platform::Failure{"no memory for the text"};
  platform::Result<std::size_t> length = decode_records(database, *doc, text.buffer->data());
  if (!length) return platform::Failure{length.message()};
  // Set before the comparison, so after a length mismatch `text` still holds what was decoded;
  // callers go by the result.
  text.length = *length;
  if (text.length != doc->stated_length)
    return platform::Failure{"record 0: the doc header says " + std::to_string(doc->stated_length) +
                             " bytes of text, the records hold " + std::to_string(text.length)};
  find_lock_tag(text.text(), *doc);
  return doc;
}

platform::Result<DocText> read_doc_text(const Database& database) {
  DecodedText text;
  platform::Result<DocText> doc = decode_doc_text(database, text);
  if (doc) doc->text.assign(text.text());
  return doc;
}

}  // namespace formats
