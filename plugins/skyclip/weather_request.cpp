// The request for the local weather page.
#include "plugins/skyclip/weather_request.h"

#include <algorithm>

#include "plugins/skyclip/texts.h"
#include "plugins/skyclip/work_files.h"
#include "protocol/command_script.h"

namespace skyclip {

// Checks the ZIP code and, only if it passes, builds the fetch script around it; otherwise the
// error text takes the script's place.
bool is_zip_code(std::string_view zip_code) {
  // Comparing characters directly avoids the locale and copes with negative char values such as
  // "\xB9".
  return std::all_of(zip_code.begin(), zip_code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string weather_request(std::string_view zip_code) {
  if (!is_zip_code(zip_code)) return zip_code_error;
  std::string address = std::string("http://") + weather_host +
                        "/outlook/homeandgarden/home/local/" + std::string(zip_code);
  return protocol::CommandWriter()
      .http(address, weather_page_file)
      .message("Analyzing Page...")
      .again()
      .text();
}

}  // namespace skyclip
