// The CSV conversion: any CSV text, with the table options taken from the input's first
// two bytes, becomes a folio script, which the folio compiler then compiles.
#include <cstddef>
#include <cstdint>
#include <string>

#include "builders/foliopress/record_writer.h"
#include "builders/foliopress/script_compiler.h"
#include "fuzz/fuzz_support.h"
#include "plugins/tableclip/table_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputBytes input(data, size);
  std::uint8_t flags = input.take();
  std::uint8_t width = input.take();
  tableclip::TableOptions options;
  options.title = "Parts List";
  options.headers = (flags & 0x01) == 0;
  options.skip_first_row = (flags & 0x02) != 0;
  options.skip_empty_rows = (flags & 0x04) != 0;
  options.edit_button = (flags & 0x08) != 0;
  // Mostly the form's own range, now and then one outside it.
  options.maximum_column_width = (flags & 0x10) ? static_cast<int>(width) * 4 - 20 : 200;

  std::string script = tableclip::build_table_script(input.rest(), options);
  foliopress::compile_script(
      script, foliopress::default_format_version, [](std::string_view) { return true; },
      fuzz::null_ostream());
  return 0;
}
