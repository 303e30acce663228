// Handheld bytes as people read them, in reports and messages.
#pragma once
#include <string>
#include <string_view>

namespace formats {

// Handheld bytes shown in double quotes as UTF-8, with \t, \r, \n, \" , \\ and \xHH for
// other control bytes and the bytes the handheld's set leaves open.
std::string quoted(std::string_view bytes);

// Handheld text as UTF-8 for a terminal: tab and line feed as they are, \xHH for the other
// control bytes and the open ones.
std::string shown_on_terminal(std::string_view bytes);

}  // namespace formats
