// The fetch script of the -s run.
#pragma once
#include <string>
#include <string_view>

namespace skyclip {

// The ZIP code goes into the address's path as typed, so only digits are taken (an empty
// code, the form's default, included): anything else could change the request or the
// file the host writes.
bool is_zip_code(std::string_view zip_code);

// What -s answers when the ZIP code holds anything but digits.
inline constexpr const char* zip_code_error = "ERROR: The ZIP code may hold digits only";

// "HTTP http://<weather host>/outlook/homeandgarden/home/local/<ZIP> wthrin.tmp", the
// progress message and RETURN, each line ending in "\n"; or the error line, without a
// line end, for a ZIP code that is not all digits.
std::string weather_request(std::string_view zip_code);

}  // namespace skyclip
