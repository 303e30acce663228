// Texts as cliphost shows them in messages.
#pragma once
#include <string>
#include <string_view>

namespace host {

// `text` in double quotes.
inline std::string quoted(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 2);
  result += '"';
  result.append(text);
  result += '"';
  return result;
}

}  // namespace host
