// Reading the driving directions settings from params.in.
#include "plugins/routeclip/settings.h"

#include <cstddef>
#include <iterator>

#include "plugins/common/kit_texts.h"
#include "plugins/common/params_reader.h"
#include "plugins/routeclip/address_encoding.h"
#include "plugins/routeclip/texts.h"

namespace routeclip {
namespace {

// One address field of the form: its label, where its encoded value goes and its room.
struct AddressField {
  // Matched against params.in, so the form has to show the same text; both take it from the
  // constants in texts.h.
  const char* label;
  // A pointer to member, so the constant table can name a field before there is a Route to store
  // into.
  std::string Route::*value;
  std::size_t buffer_size;
};

// A row's index also picks its slot in typed, so adding a row extends both loops of read_settings.
constexpr AddressField address_fields[] = {
    {start_address_label, &Route::start_address, address_buffer_size},
    {start_city_label, &Route::start_city, address_buffer_size},
    {start_state_label, &Route::start_state, short_buffer_size},
    {start_zip_label, &Route::start_zip, short_buffer_size},
    {end_address_label, &Route::end_address, address_buffer_size},
    {end_city_label, &Route::end_city, address_buffer_size},
    {end_state_label, &Route::end_state, short_buffer_size},
    {end_zip_label, &Route::end_zip, short_buffer_size},
};

}  // namespace

RouteSettings read_settings(const protocol::Workspace& workspace) {
  RouteSettings settings;
  // Holds the raw text between the two loops; the reader is given pointers into it, so it has to
  // live until read returns.
  std::string typed[std::size(address_fields)];
  plugin::ParamsReader reader;
  reader.text(plugin::palm_file_name_label, &settings.database_name);
  for (std::size_t i = 0; i < std::size(address_fields); ++i)
    reader.text(address_fields[i].label, &typed[i]);
  reader.choice(plugin::doc_markup_choice, &settings.output_format);
  // The calls above only name the targets, so they all have to come before this one.
  reader.read(workspace);
  // Encoding waits for read to fill typed. A field that was not found is encoded from an empty
  // string.
  for (std::size_t i = 0; i < std::size(address_fields); ++i)
    settings.route.*address_fields[i].value =
        encode_address(typed[i], address_fields[i].buffer_size);
  if (settings.output_format != plugin::doc_markup_format &&
      settings.output_format != plugin::generic_doc_format)
    settings.output_format = plugin::doc_markup_format;
  return settings;
}

}  // namespace routeclip
