// The doc text compressor on any text of up to one record: it stays within twice the
// text's length, the decoder gives the text back, and on texts of up to 1024 bytes (the
// plain scan is slow) the fast search writes the same tokens as the plain scan.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "builders/textpress/compress_record.h"
#include "formats/doc_decoder.h"

constexpr std::size_t plain_scan_limit = 1024;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > textpress::record_text_size) return 0;
  std::vector<unsigned char> fast(2 * size), plain(2 * size);
  std::size_t fast_length = textpress::compress_record(fast.data(), data, size);
  if (fast_length > 2 * size) std::abort();
  if (size <= plain_scan_limit) {
    std::size_t plain_length = textpress::compress_record_plain_scan(plain.data(), data, size);
    if (fast_length != plain_length ||
        !std::equal(fast.begin(), fast.begin() + fast_length, plain.begin())) {
      std::fprintf(stderr, "fast search and plain scan differ (%zu and %zu bytes)\n", fast_length,
                   plain_length);
      std::abort();
    }
  }
  std::string text;
  formats::DecodeResult result = formats::decode_doc_record(
      std::string_view(reinterpret_cast<const char*>(fast.data()), fast_length), text);
  if (result != formats::DecodeResult::ok ||
      text != std::string(reinterpret_cast<const char*>(data), size)) {
    std::fprintf(stderr, "round trip: %s, %zu bytes back of %zu\n", formats::describe(result),
                 text.size(), size);
    std::abort();
  }
  return 0;
}
