// Reading the addresses that a warning page proposes.
#include "plugins/routeclip/address_retry.h"

#include <string>

#include "plugins/common/filter_settings.h"
#include "plugins/common/scan_window.h"
#include "plugins/routeclip/address_encoding.h"
#include "plugins/routeclip/filter_settings.h"

namespace routeclip {
namespace {

constexpr const char* warning_marker = "icon_warning_medium";

// Each ends in the opening quote of the field's value.
constexpr const char* start_field =
    "<input type=text id=1a name=1a class=formField1 size=28 style=width:346 maxlength=80 value=\"";
constexpr const char* end_field =
    "<input type=text id=2a name=2a class=formField1 size=28 style=width:346 maxlength=80 value=\"";

constexpr int window = routeclip::filter_settings.window_size;

// The field value from the page's position: up to 40 bytes, stopping before a double
// quote or at the end of the data. Like a C string it ends at a zero byte.
std::string read_proposal(std::FILE* page) {
  std::string value;
  while (value.size() < proposal_limit) {
    int byte = std::fgetc(page);
    if (byte == EOF) break;
    if (byte == '"') {
      std::ungetc(byte, page);
      break;
    }
    value += static_cast<char>(byte);
  }
  return value.substr(0, value.find('\0'));
}

// Finds one field from the page's position; when found, notes the proposal in the text
// and replaces the address.
bool take_field(std::FILE* page, std::FILE* text, const char* field, const char* caption,
                std::string& address) {
  if (plugin::find_occurrence(page, field, 1, false, window) != 0) return false;
  std::string value = read_proposal(page);
  std::string line = std::string("\r\n* Using ") + caption + " address: " + value + "\r\n";
  std::fwrite(line.data(), 1, line.size(), text);
  address = encode_address(value, address_buffer_size);
  return true;
}

}  // namespace

bool take_proposed_addresses(std::FILE* page, std::FILE* text, Route& route) {
  if (plugin::find_occurrence(page, warning_marker, 1, false, window) != 0) return false;
  std::rewind(page);
  bool proposed = take_field(page, text, start_field, "FROM", route.start_address);
  // The end field is looked for from where the start value ended (or from the start).
  proposed = take_field(page, text, end_field, "TO", route.end_address) || proposed;
  std::rewind(page);
  return proposed;
}

}  // namespace routeclip
