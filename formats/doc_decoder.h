// Decoder of the compressed doc text stream (PalmDOC compression), safe on any input.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace formats {

enum class DecodeResult {
  ok,
  back_reference_before_start,  // distance 0, or further back than the text decoded so far
  token_past_end,               // a literal run or back-reference cut off by the record end
  text_too_long,                // the decoded text would exceed the caller's limit
};

// Decodes one compressed text record into `text` (replaced). Tokens by first byte:
// 0x00 and 0x09-0x7F the byte itself; 0x01-0x08 (n) the next n bytes as they are;
// 0x80-0xBF a two-byte back-reference (distance in the upper 11 of 14 bits, length minus
// 3 in the lower 3), copied byte by byte so it may overlap; 0xC0-0xFF a space and the
// byte XOR 0x80. On an error `text` holds what was decoded before it.
DecodeResult decode_doc_record(std::string_view record, std::string& text,
                               std::size_t max_text = 65536);

// As decode_doc_record, but the record's text is added to the end of `text` (what it
// held stays); back-references reach only into this record's text, and `max_text`
// limits this record's text alone. On an error `text` ends with what was decoded.
DecodeResult append_doc_record(std::string_view record, std::string& text,
                               std::size_t max_text = 65536);

// The bytes decode_doc_record_to needs in its buffer for a record of `record_size` bytes:
// the most text the record can give (five bytes per byte, at most `max_text`) and a few
// bytes of slack that its word-sized copies write past the text.
std::size_t doc_record_room(std::size_t record_size, std::size_t max_text = 65536);

// As decode_doc_record, into `out` (doc_record_room bytes); `produced` gets the text's
// length, also on an error. The bytes of `out` past the text are scratch.
DecodeResult decode_doc_record_to(std::string_view record, char* out, std::size_t& produced,
                                  std::size_t max_text = 65536);

const char* describe(DecodeResult result);

}  // namespace formats
