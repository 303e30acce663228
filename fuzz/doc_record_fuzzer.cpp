// The doc record decoder on any record, with a text limit from the input's first byte:
// the text never exceeds the limit, and a record it decodes completely decodes the same
// way again when only the limit changes to the text's own length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "builders/pdb/doc_decoder.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputBytes input(data, size);
  std::size_t limit = input.take() < 16 ? 65536 : static_cast<std::size_t>(data[0]) * 16;
  std::string_view record = input.rest();

  std::string text;
  pdb::DecodeResult result = pdb::decode_doc_record(record, text, limit);
  if (text.size() > limit) std::abort();
  pdb::describe(result);
  if (result == pdb::DecodeResult::ok) {
    std::string again;
    if (pdb::decode_doc_record(record, again, text.size()) != pdb::DecodeResult::ok || again != text) std::abort();
  }
  return 0;
}
