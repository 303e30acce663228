// Reading the driving directions settings from params.in.
#include "plugins/routeclip/settings.h"

#include <cstddef>
#include <iterator>

#include "plugins/common/params_reader.h"
#include "plugins/routeclip/address_encoding.h"

namespace routeclip {
namespace {

// One address field of the form: its label, where its encoded value goes and its room.
struct AddressField {
  const char* label;
  std::string Route::*value;
  std::size_t buffer_size;
};

constexpr AddressField address_fields[] = {
    {"Start Address", &Route::start_address, address_buffer_size},
    {"Start City", &Route::start_city, address_buffer_size},
    {"Start State", &Route::start_state, short_buffer_size},
    {"Start Zip", &Route::start_zip, short_buffer_size},
    {"End Address", &Route::end_address, address_buffer_size},
    {"End City", &Route::end_city, address_buffer_size},
    {"End State", &Route::end_state, short_buffer_size},
    {"End Zip", &Route::end_zip, short_buffer_size},
};

}  // namespace

RouteSettings read_settings(const plugin::Workspace& workspace) {
  RouteSettings settings;
  std::string typed[std::size(address_fields)];
  plugin::ParamsReader reader;
  reader.text("Palm File Name", &settings.database_name);
  for (std::size_t i = 0; i < std::size(address_fields); ++i)
    reader.text(address_fields[i].label, &typed[i]);
  reader.choice("Pelagra", &settings.output_format);
  reader.read(workspace);
  for (std::size_t i = 0; i < std::size(address_fields); ++i)
    settings.route.*address_fields[i].value =
        encode_address(typed[i], address_fields[i].buffer_size);
  if (settings.output_format != plugin::doc_markup_format &&
      settings.output_format != plugin::generic_doc_format)
    settings.output_format = plugin::doc_markup_format;
  return settings;
}

}  // namespace routeclip
