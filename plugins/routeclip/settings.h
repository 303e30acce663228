// What the user chose in the driving directions form, with the built-in defaults.
#pragma once
#include <string>

#include "plugins/common/output_format.h"
#include "protocol/exchange_files.h"

namespace routeclip {

// The two ends of the route, each value already encoded for the query (encode_address).
struct Route {
  std::string start_address, start_city, start_state, start_zip;
  std::string end_address, end_city, end_state, end_zip;
};

struct RouteSettings {
  std::string database_name = "Driving Directions";
  Route route;
  int output_format = plugin::doc_markup_format;
};

// Reads params.in of the workspace; values not found keep their defaults. A radio index
// that names neither format counts as the first format.
RouteSettings read_settings(const protocol::Workspace& workspace);

}  // namespace routeclip
