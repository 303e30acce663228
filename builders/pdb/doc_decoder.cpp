// Decoder of the compressed doc text stream; every token is checked against the record
// end, the text decoded so far and the caller's limit before a byte is written.
#include "builders/pdb/doc_decoder.h"

namespace pdb {

DecodeResult decode_doc_record(std::string_view record, std::string& text, std::size_t max_text) {
  text.clear();
  std::size_t at = 0;
  while (at < record.size()) {
    auto first = static_cast<unsigned char>(record[at++]);
    if (first >= 0x01 && first <= 0x08) {
      if (record.size() - at < first) return DecodeResult::token_past_end;
      if (max_text - text.size() < first) return DecodeResult::text_too_long;
      text.append(record.substr(at, first));
      at += first;
    } else if (first < 0x80) {
      if (text.size() >= max_text) return DecodeResult::text_too_long;
      text += static_cast<char>(first);
    } else if (first >= 0xC0) {
      if (max_text - text.size() < 2) return DecodeResult::text_too_long;
      text += ' ';
      text += static_cast<char>(first ^ 0x80);
    } else {
      if (at >= record.size()) return DecodeResult::token_past_end;
      unsigned code = (first << 8 | static_cast<unsigned char>(record[at++])) & 0x3FFF;
      std::size_t distance = code >> 3, length = (code & 7) + 3;
      if (distance == 0 || distance > text.size()) return DecodeResult::back_reference_before_start;
      if (max_text - text.size() < length) return DecodeResult::text_too_long;
      // Byte by byte: the copy may overlap what it produces.
      for (std::size_t i = 0; i < length; ++i) text += text[text.size() - distance];
    }
  }
  return DecodeResult::ok;
}

const char* describe(DecodeResult result) {
  switch (result) {
    case DecodeResult::ok: return "ok";
    case DecodeResult::back_reference_before_start: return "back-reference before the start of the text";
    case DecodeResult::token_past_end: return "token runs past the end of the record";
    case DecodeResult::text_too_long: return "decoded text too long";
  }
  return "unknown";
}

}  // namespace pdb
