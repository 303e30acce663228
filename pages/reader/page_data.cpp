// A page's own data: JSON-LD members and <meta> values.
#include "pages/reader/page_data.h"

#include <cstdint>

#include "platform/ascii.h"

namespace pages::reader {
namespace {

// Appends one code point as one to four UTF-8 bytes: 0xE9 falls in the two-byte range and gives
// 0xC3 0xA9. Surrogates are not checked for here; read_string replaces lone ones before calling.
void append_utf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Needs four hex digits from `at` on, and fails if the text ends sooner. On failure `value` may
// hold a partial number, so it counts only when the result is true.
bool hex4(std::string_view text, std::size_t at, std::uint32_t& value) {
  if (at + 4 > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    int digit = platform::hex_digit_value(text[i]);
    if (digit < 0) return false;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return true;
}

// The JSON string opening at text[at] (a double quote); `at` ends after its closing quote.
// False when the string does not close.
bool read_string(std::string_view text, std::size_t& at, std::string& out) {
  // The two tables run in parallel: the position of an escape letter here is the position of its
  // character in `meaning`, so their order must match.
  static constexpr std::string_view simple = "\"\\/bfnrt";
  static constexpr std::string_view meaning = "\"\\/\b\f\n\r\t";
  for (++at; at < text.size(); ++at) {
    char c = text[at];
    if (c == '"') {
      ++at;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++at >= text.size()) return false;
    std::size_t known = simple.find(text[at]);
    if (known != std::string_view::npos) {
      out += meaning[known];
      continue;
    }
    std::uint32_t code = 0;
    if (text[at] != 'u' || !hex4(text, at + 1, code)) return false;
    // This leaves `at` on the last hex digit; the loop's own step moves past it.
    at += 4;
    std::uint32_t low = 0;
    if (code >= 0xD800 && code < 0xDC00 && at + 2 < text.size() && text[at + 1] == '\\' &&
        text[at + 2] == 'u' && hex4(text, at + 3, low) && low >= 0xDC00 && low < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      at += 6;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;  // a lone surrogate
    }
    append_utf8(code, out);
  }
  return false;
}

// Entries with empty content are passed over, so a later one of the same name can still answer;
// empty when none does.
std::string meta_value(const PageTree& tree, std::string_view key) {
  for (const auto& [name, content] : tree.meta)
    if (name == key && !content.empty()) return content;
  return {};
}

// Runs of white space become one blank, and none is left at either end.
std::string trimmed(std::string_view text) {
  std::string out;
  for (char c : text) {
    bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// <title> usually ends in the site's name after a separator; the longest part is kept
// when the others are short.
std::string title_without_site(std::string title) {
  // Separators are tried in this order, wherever they stand in the title, and the first that
  // qualifies cuts at its last occurrence. At least 15 bytes must stay in front: "News - Council
  // votes" has its dash at 4 and is kept whole.
  for (std::string_view separator : {" | ", " - ", " \xE2\x80\x93 ", " \xE2\x80\x94 ", " :: "}) {
    std::size_t at = title.rfind(separator);
    if (at != std::string::npos && at >= 15) return title.substr(0, at);
  }
  return title;
}

// The first place at or after `at` that is not JSON white space.
std::size_t after_blanks(std::string_view json, std::size_t at) {
  while (at < json.size() &&
         (json[at] == ' ' || json[at] == '\n' || json[at] == '\r' || json[at] == '\t'))
    ++at;
  return at;
}

}  // namespace

// Scans the text for strings instead of parsing its structure, so a member is found at any depth.
// Reading each string whole keeps quotes and colons inside it from being taken for members. An
// unclosed or malformed string ends the scan with the best value so far.
std::string json_string_member(std::string_view json, std::string_view key, bool longest) {
  std::string best;
  std::size_t at = 0;
  while (at < json.size()) {
    if (json[at] != '"') {
      ++at;
      continue;
    }
    std::string name;
    if (!read_string(json, at, name)) break;
    std::size_t after = after_blanks(json, at);
    // `at` is already past this string, so the scan goes on from there, into an array or object if
    // the member's value is one.
    if (after >= json.size() || json[after] != ':' || name != key) continue;
    after = after_blanks(json, after + 1);
    if (after >= json.size() || json[after] != '"') continue;
    std::string value;
    at = after;
    if (!read_string(json, at, value)) break;
    if (!longest) return value;
    if (value.size() > best.size()) best = std::move(value);
  }
  return best;
}

// The body is the longest one in all the scripts, while the headline is the first that is not
// blank. The sources after the scripts are asked only while the headline is still empty, the
// page's title last.
PageData page_data(const PageTree& tree) {
  PageData data;
  for (const std::string& script : tree.json_ld) {
    std::string body = json_string_member(script, "articleBody", true);
    if (body.size() > data.article_body.size()) data.article_body = std::move(body);
    if (data.headline.empty())
      data.headline = trimmed(json_string_member(script, "headline", false));
  }
  if (data.headline.empty()) data.headline = trimmed(meta_value(tree, "og:title"));
  if (data.headline.empty()) data.headline = trimmed(meta_value(tree, "twitter:title"));
  if (data.headline.empty()) data.headline = title_without_site(trimmed(tree.title));
  return data;
}

}  // namespace pages::reader
