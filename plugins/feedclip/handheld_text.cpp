// Translation of feed texts into handheld bytes, and titles as text.
#include "plugins/feedclip/handheld_text.h"

#include <algorithm>
#include <array>

#include "platform/ascii.h"
#include "platform/text_translation.h"

namespace feedclip {
namespace {

// UTF-8 of each handheld byte from 0x80 up, made once.
const std::array<std::string, 128>& handheld_characters() {
  static const std::array<std::string, 128> table = [] {
    std::array<std::string, 128> made;
    for (int byte = 0x80; byte < 0x100; ++byte)
      made[static_cast<std::size_t>(byte - 0x80)] =
          platform::handheld_to_utf8(std::string(1, static_cast<char>(byte)));
    return made;
  }();
  return table;
}

// The parser's U+0080 to U+00FF as the handheld characters of those bytes.
std::string as_handheld_characters(std::string_view utf8) {
  const auto& table = handheld_characters();
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    unsigned char c = static_cast<unsigned char>(utf8[at]);
    if ((c == 0xC2 || c == 0xC3) && at + 1 < utf8.size()) {
      unsigned value = ((c & 0x03u) << 6) | (static_cast<unsigned char>(utf8[at + 1]) & 0x3Fu);
      out += table[value - 0x80];
      ++at;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Control bytes other than tab, CR and LF never reach the handheld.
std::string without_controls(std::string text) {
  auto control = [](char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
  };
  text.erase(std::remove_if(text.begin(), text.end(), control), text.end());
  return text;
}

std::string translated(std::string_view utf8, platform::Spelling spelling) {
  if (!platform::has_high_bytes(utf8)) return without_controls(std::string(utf8));
  return without_controls(platform::utf8_to_handheld(as_handheld_characters(utf8), spelling));
}

// Line ends inside <pre> become <br>, which the filter keeps as line breaks.
std::string with_pre_lines(std::string html) {
  std::size_t at = 0;
  auto find_tag = [&](std::string_view tag, std::size_t from) {
    for (std::size_t i = html.find('<', from); i != std::string::npos; i = html.find('<', i + 1))
      if (platform::starts_with_ignoring_ascii_case(std::string_view(html).substr(i), tag))
        return i;
    return std::string::npos;
  };
  while ((at = find_tag("<pre", at)) != std::string::npos) {
    std::size_t end = find_tag("</pre", at);
    if (end == std::string::npos) end = html.size();
    std::string block;
    for (std::size_t i = at; i < end; ++i) {
      if (html[i] == '\n')
        block += "<br>";
      else if (html[i] != '\r')
        block += html[i];
    }
    html.replace(at, end - at, block);
    at += block.size();
  }
  return html;
}

struct Reference {
  std::string_view name;
  std::string_view text;
};
constexpr Reference title_references[] = {
    {"amp", "&"},        {"lt", "<"},         {"gt", ">"},         {"quot", "\""},
    {"apos", "'"},       {"nbsp", " "},       {"#39", "'"},        {"hellip", "\u2026"},
    {"mdash", "\u2014"}, {"ndash", "\u2013"}, {"rsquo", "\u2019"}, {"lsquo", "\u2018"},
    {"rdquo", "\u201D"}, {"ldquo", "\u201C"}};

void append_utf8(unsigned long value, std::string& out) {
  if (value < 0x80) {
    out += static_cast<char>(value);
  } else if (value < 0x800) {
    out += static_cast<char>(0xC0 | (value >> 6));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    out += static_cast<char>(0xE0 | (value >> 12));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (value >> 18));
    out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  }
}

// The reference at `text` (an "&") decoded into `out`; its length, or 0 when not one.
std::size_t decode_reference(std::string_view text, std::string& out) {
  std::size_t semicolon = text.find(';');
  if (semicolon == std::string_view::npos || semicolon > 12) return 0;
  std::string_view name = text.substr(1, semicolon - 1);
  if (name.size() > 1 && name[0] == '#') {
    bool hex = name[1] == 'x' || name[1] == 'X';
    unsigned long value = 0;
    std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    for (char digit : digits) {
      int d = platform::hex_digit_value(digit);
      if (d < 0 || d >= (hex ? 16 : 10)) return 0;
      value = value * (hex ? 16 : 10) + static_cast<unsigned long>(d);
    }
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    append_utf8(value, out);
    return semicolon + 1;
  }
  for (const Reference& reference : title_references)
    if (reference.name == name) {
      out += reference.text;
      return semicolon + 1;
    }
  return 0;
}

bool tag_start(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return false;
  char next = text[at + 1];
  return next == '/' || next == '!' || next == '?' || (next >= 'a' && next <= 'z') ||
         (next >= 'A' && next <= 'Z');
}

}  // namespace

std::string handheld_text(std::string_view utf8) {
  return translated(utf8, platform::Spelling::plain);
}

std::string handheld_html(std::string_view utf8) {
  return with_pre_lines(translated(utf8, platform::Spelling::markup));
}

std::string title_text(std::string_view html) {
  std::string text;
  bool blank = true;  // no blank at the start, one between words
  auto put_blank = [&] {
    if (!blank) text += ' ';
    blank = true;
  };
  for (std::size_t at = 0; at < html.size();) {
    char c = html[at];
    if (c == '<' && tag_start(html, at)) {
      std::size_t end = html.find('>', at);
      at = end == std::string_view::npos ? html.size() : end + 1;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      put_blank();
      ++at;
      continue;
    }
    std::string decoded;
    std::size_t length = c == '&' ? decode_reference(html.substr(at), decoded) : 0;
    if (length == 0) {
      decoded = c;
      length = 1;
    }
    if (decoded == " ") {
      put_blank();
    } else {
      text += decoded;
      blank = false;
    }
    at += length;
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace feedclip
