// Decoder of the compressed doc text stream (PalmDOC compression), safe on any input.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pdb {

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

const char* describe(DecodeResult result);

}  // namespace pdb
