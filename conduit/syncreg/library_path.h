// Paths of the form directory + "/" + file name, within the 260-character path buffer.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace syncreg {

// A path holds at most 259 characters (a 260-character buffer with its NUL).
constexpr std::size_t max_path_length = 259;

// Joins the pieces. A path that would not fit is not built (false): cutting it short
// could name another file.
bool build_path(std::string_view directory, std::string_view file_name, std::string& path);

// The text behind a caller's pointer; a null pointer is an absent, empty text.
inline std::string_view text_or_empty(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

}  // namespace syncreg
