// The query for the directions page.
#include "plugins/routeclip/directions_request.h"

#include "plugins/routeclip/texts.h"
#include "plugins/routeclip/work_files.h"
#include "protocol/command_script.h"

namespace routeclip {

// Builds the fetch script for a route, splicing its eight values into one query address as they
// stand, so they must have been through encode_address, as read_settings does.
std::string directions_request(const Route& route) {
  // An empty value still leaves its key in the query, as in "&1z=&2y=US".
  std::string address = std::string("http://") + directions_host +
                        "/directions/main.adp?go=1&1y=US&1a=" + route.start_address +
                        "&1c=" + route.start_city + "&1s=" + route.start_state +
                        "&1z=" + route.start_zip + "&2y=US&2a=" + route.end_address +
                        "&2c=" + route.end_city + "&2s=" + route.end_state + "&2z=" + route.end_zip;
  return protocol::CommandWriter()
      .http(address, directions_page_file)
      .message("Analyzing Page...")
      .again()
      .text();
}

}  // namespace routeclip
