// The restaurant list reader over any list: the record count, then the records read with
// it, as the restaurant database builder does. One record per ">>" separator and one
// more, whatever the lines hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "builders/dinerpress/restaurant_list.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFile list;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::FILE* input = list.holding(text);
  int count = dinerpress::count_records(input);
  std::rewind(input);
  std::vector<std::string> records = dinerpress::read_records(input, count, fuzz::null_stream());
  if (count < 1 || records.size() != static_cast<std::size_t>(count)) std::abort();

  formats::Keywords keywords = formats::default_keywords();
  std::string line(text.substr(0, text.find('\n')));
  dinerpress::keyword_bits(line, keywords.types);
  dinerpress::keyword_bits(line, keywords.attributes);
  return 0;
}
