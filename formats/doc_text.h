// A doc database ("TEXt") read back: its header fields, its text decoded and checked,
// its lock tag.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formats/database_file.h"
#include "formats/text_buffer.h"
#include "platform/result.h"

namespace formats {

struct DocText {
  int compression = 0;  // 1 plain, 2 compressed
  std::uint32_t stated_length = 0;
  int stated_count = 0;
  std::size_t record_size = 0;  // the most text one record may hold
  std::string text;             // the document text, lock tag included
  std::string lock_tag;         // "<LOCK=....UZZZ>" or "<LOCK=....RZZZ>", or empty
  std::string lock_mode;        // "every time", "once" or empty
};

// Decodes a doc database ("TEXt"); fails with the fault when it is not one, when a
// record does not decode or holds more text than the header's record size, or when the
// header's length or count disagree with the records.
platform::Result<DocText> read_doc_text(const Database& database);

// A doc's text decoded into a buffer of its own, so a large text is written out without
// being copied or growing a string.
struct DecodedText {
  std::unique_ptr<TextBuffer> buffer;
  std::size_t length = 0;
  std::string_view text() const {
    return buffer ? std::string_view(buffer->data(), length) : std::string_view();
  }
};
// As read_doc_text, with the text in `text` and the DocText's own text left empty.
platform::Result<DocText> decode_doc_text(const Database& database, DecodedText& text);

}  // namespace formats
