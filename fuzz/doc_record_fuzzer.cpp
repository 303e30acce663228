// The doc record decoder on any record, with a text limit from the input's first byte,
// checked against a plain token-by-token decoder written from the format's rules: the
// same result, and the same text (on an error, the text decoded before the bad token).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/doc_decoder.h"
#include "fuzz/fuzz_support.h"

namespace {

// Each token is tested in full before any of it is appended, so a failing token adds nothing to
// the text. The order of the tests counts too, since a token with two faults yields just one
// result: missing bytes first, then a bad distance, then the text limit.
formats::DecodeResult plain_decode(std::string_view record, std::string& text,
                                   std::size_t max_text) {
  text.clear();
  std::size_t at = 0;
  while (at < record.size()) {
    unsigned first = static_cast<unsigned char>(record[at++]);
    if (first >= 0x01 && first <= 0x08) {
      if (record.size() - at < first) return formats::DecodeResult::token_past_end;
      if (text.size() + first > max_text) return formats::DecodeResult::text_too_long;
      text.append(record.substr(at, first));
      at += first;
    } else if (first >= 0x80 && first <= 0xBF) {
      if (at == record.size()) return formats::DecodeResult::token_past_end;
      // For example, 0x80 0x1A gives code 26, so distance 3 and length 2 + 3 = 5; after "abc" it
      // appends "abcab".
      unsigned code = (first << 8 | static_cast<unsigned char>(record[at++])) & 0x3FFF;
      std::size_t distance = code >> 3, length = (code & 7) + 3;
      if (distance == 0 || distance > text.size())
        return formats::DecodeResult::back_reference_before_start;
      if (text.size() + length > max_text) return formats::DecodeResult::text_too_long;
      // Copying goes byte by byte because length may exceed distance: later steps then read bytes
      // this same loop has just added.
      for (std::size_t i = 0; i < length; ++i) text += text[text.size() - distance];
    } else if (first >= 0xC0) {
      // One input byte becomes two text bytes, so both must fit: 0xE1 gives a blank and 'a'.
      if (text.size() + 2 > max_text) return formats::DecodeResult::text_too_long;
      text += ' ';
      text += static_cast<char>(first ^ 0x80);
    } else {
      if (text.size() + 1 > max_text) return formats::DecodeResult::text_too_long;
      text += static_cast<char>(first);
    }
  }
  return formats::DecodeResult::ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputBytes input(data, size);
  std::uint8_t shape = input.take();
  // Shapes from 16 up give tight limits, from 16 * 16 - 255 = 1 to 255 * 16 - 255 = 3825.
  std::size_t limit = shape < 16 ? 65536 : static_cast<std::size_t>(shape) * 16 - 255;
  std::string_view record = input.rest();

  // The text starts non-empty so that a decoder that appends without clearing it first fails the
  // comparison.
  std::string text = "left over";
  formats::DecodeResult result = formats::decode_doc_record(record, text, limit);
  std::string expected;
  formats::DecodeResult expected_result = plain_decode(record, expected, limit);
  if (result != expected_result || text != expected) {
    std::fprintf(stderr, "decoder: result %s (expected %s), text of %zu bytes (expected %zu)\n",
                 formats::describe(result), formats::describe(expected_result), text.size(),
                 expected.size());
    std::abort();
  }
  return 0;
}
