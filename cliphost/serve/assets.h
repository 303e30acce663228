// The page assets (style sheet, script) built into the program from cliphost/serve/assets.
#pragma once
#include <string_view>
#include <vector>

namespace cliphost::serve {

struct Asset {
  std::string_view name;  // file name, e.g. "app.js"
  std::string_view bytes;
};

// Every asset, in the order the build listed them (the table is generated).
const std::vector<Asset>& assets();

}  // namespace cliphost::serve
