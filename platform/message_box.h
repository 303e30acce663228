// Message boxes become one line on standard error, "caption: text"; the answer is OK.
#pragma once
#include <string_view>

namespace platform {

constexpr int message_box_ok = 1;
int message_box(std::string_view text, std::string_view caption);

}  // namespace platform
