// read_params over any params.in, with a reader set up like a plug-in's (every control
// kind, a TEXTAREA kept to a few lines, CHECKBOX found by header and by caption); and the
// same bytes parsed as a form template, and the parsed form written back and parsed
// again, which must give the same form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plugins/common/params_reader.h"
#include "protocol/form.h"

namespace {

struct Settings {
  std::string name = "Clipped Page";
  std::string start_marker;
  int start_occurrence = 0;
  int format = 0;
  int width = 200;
  std::vector<std::string> addresses;
  bool boxes[4] = {false, false, true, true};
  bool flags[3] = {false, false, true};
};

void read_as_params(std::FILE* stream) {
  Settings s;
  plugin::ParamsReader reader;
  reader.text("File Name on Palm", &s.name)
      .text("occurance of", &s.start_marker)
      .choice("First", &s.start_occurrence)
      .choice("Pelagra", &s.format)
      .number("Maximum Column Width", &s.width)
      .text_area(&s.addresses, 3)
      .checkbox_by_header("CHECKBOX 5", {&s.boxes[0], &s.boxes[1], &s.boxes[2], &s.boxes[3]})
      .checkbox_by_caption("Add Date to Name", {&s.flags[0], &s.flags[1], &s.flags[2]});
  reader.read(stream);
  // Values are whole lines of at most the line limit, without their line ends.
  auto fits = [](const std::string& value) {
    return value.size() <= plugin::params_line_limit && value.find('\n') == std::string::npos;
  };
  if (!fits(s.name) || !fits(s.start_marker) || s.addresses.size() > 3) std::abort();
  for (const std::string& line : s.addresses)
    if (!fits(line)) std::abort();
}

bool same_form(const protocol::Form& a, const protocol::Form& b) {
  if (a.title != b.title || a.controls.size() != b.controls.size()) return false;
  for (std::size_t i = 0; i < a.controls.size(); ++i) {
    const protocol::Control& x = a.controls[i];
    const protocol::Control& y = b.controls[i];
    if (x.kind != y.kind || x.numbers != y.numbers || x.lines != y.lines || x.label != y.label)
      return false;
  }
  return true;
}

bool ends_in_return(const protocol::Form& form) {
  auto returns = [](const std::string& line) { return !line.empty() && line.back() == '\r'; };
  if (returns(form.title)) return true;
  for (const protocol::Control& control : form.controls) {
    if (returns(control.label)) return true;
    for (const std::string& line : control.lines)
      if (returns(line)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFile params;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  read_as_params(params.holding(text));
  protocol::header_numbers(text);

  protocol::ParsedForm parsed = protocol::parse_form(text);
  for (const protocol::Control& control : parsed.form.controls) {
    control.value();
    control.selected();
    protocol::control_header(control);
  }
  // Written back as a template and read again, a form is the same form (unless a line
  // ends in a carriage return, which the reading takes for part of the line end).
  if (!ends_in_return(parsed.form)) {
    protocol::ParsedForm again = protocol::parse_form(protocol::write_form(parsed.form));
    if (!same_form(again.form, parsed.form)) std::abort();
  }
  return 0;
}
