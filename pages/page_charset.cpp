// Charset detection and translation of fetched pages. A page is decoded to UTF-8 by what it
// declares (byte order mark, Content-Type, <meta>), else by what it is; references are then
// resolved where the plug-ins cannot read them, and the whole goes into the handheld's code
// page in one pass.
#include "pages/page_charset.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "pages/character_references.h"
#include "pages/entities.h"
#include "platform/ascii.h"
#include "platform/text_translation.h"

namespace pages {
namespace {

constexpr std::size_t prescan_length = 1024;  // where a <meta> charset counts

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\f\"'";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// ---- what a file is -------------------------------------------------------------------

std::string media_type(std::string_view content_type) {
  return platform::lowered_ascii(trimmed(content_type.substr(0, content_type.find(';'))));
}

// The lower-case extension of an address's or path's last segment.
std::string extension(std::string_view source) {
  source = source.substr(0, source.find_first_of("?#"));
  std::size_t slash = source.find_last_of('/');
  if (slash != std::string_view::npos) source.remove_prefix(slash + 1);
  std::size_t dot = source.find_last_of('.');
  return dot == std::string_view::npos ? std::string()
                                       : platform::lowered_ascii(source.substr(dot + 1));
}

bool listed(std::string_view word, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// ---- charsets -------------------------------------------------------------------------

// The charset a label means on the web (ISO 8859-1 and ASCII labels are read as 1252), or
// empty when ICU has no converter for it.
std::string charset_for_label(std::string_view label, bool from_meta) {
  std::string name = platform::lowered_ascii(trimmed(label));
  if (listed(name, {"iso-8859-1", "iso8859-1", "latin1", "l1", "us-ascii", "ascii", "cp1252",
                    "x-cp1252", "cp819", "ibm819", "iso-ir-100", "x-user-defined"}))
    name = "windows-1252";
  if (from_meta && name.rfind("utf-16", 0) == 0) name = "utf-8";  // a decoded page is not UTF-16
  if (name.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name.c_str(), &status);
  if (U_FAILURE(status)) return {};
  bool utf8 = std::string_view(ucnv_getName(converter, &status)) == "UTF-8";  // "utf8", ...
  ucnv_close(converter);
  return utf8 ? "utf-8" : name;
}

// The value of `key` in a "type; key=value" list, or empty.
std::string_view parameter(std::string_view list, std::string_view key) {
  for (std::size_t at = 0; at < list.size(); ++at) {
    if (!platform::starts_with_ignoring_ascii_case(list.substr(at), key)) continue;
    std::size_t value = at + key.size();
    while (value < list.size() && list[value] == ' ') ++value;
    if (value >= list.size() || list[value] != '=') continue;
    std::string_view rest = list.substr(value + 1);
    rest = trimmed(rest.substr(0, rest.find_first_of(";,")));
    return rest.substr(0, rest.find_first_of(" \t\"'"));
  }
  return {};
}

// Attributes of one tag, from just after its name to its ">": calls `take(name, value)`
// for each and returns where the tag ends.
template <typename Take>
std::size_t read_attributes(std::string_view text, std::size_t at, Take take) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (at < text.size()) {
    while (at < text.size() && (space(text[at]) || text[at] == '/')) ++at;
    if (at >= text.size() || text[at] == '>') break;
    std::size_t name_start = at;
    while (at < text.size() && !space(text[at]) && text[at] != '=' && text[at] != '>') ++at;
    std::string_view name = text.substr(name_start, at - name_start);
    while (at < text.size() && space(text[at])) ++at;
    std::size_t value_start = at, value_end = at;
    if (at < text.size() && text[at] == '=') {
      ++at;
      while (at < text.size() && space(text[at])) ++at;
      if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
        char quote = text[at++];
        value_start = at;
        while (at < text.size() && text[at] != quote) ++at;
        value_end = at;
        if (at < text.size()) ++at;
      } else {
        value_start = at;
        while (at < text.size() && !space(text[at]) && text[at] != '>') ++at;
        value_end = at;
      }
    }
    take(name, value_start, value_end);
  }
  return at;
}

// The charset of the first <meta charset> or <meta http-equiv="Content-Type"> that names
// one, within the first 1024 bytes.
std::string meta_charset(std::string_view bytes) {
  std::string_view head = bytes.substr(0, prescan_length);
  for (std::size_t at = 0; (at = head.find('<', at)) != std::string_view::npos; ++at) {
    if (!platform::starts_with_ignoring_ascii_case(head.substr(at), "<meta") ||
        at + 5 >= head.size())
      continue;
    char after = head[at + 5];
    if (after != ' ' && after != '/' && after != '\t' && after != '\n' && after != '\r') continue;
    std::string_view charset, content;
    bool content_type = false;
    read_attributes(head, at + 5, [&](std::string_view name, std::size_t from, std::size_t to) {
      std::string_view value = head.substr(from, to - from);
      if (platform::equal_ignoring_ascii_case(name, "charset") && charset.empty()) charset = value;
      if (platform::equal_ignoring_ascii_case(name, "content")) content = value;
      if (platform::equal_ignoring_ascii_case(name, "http-equiv"))
        content_type = platform::equal_ignoring_ascii_case(trimmed(value), "content-type");
    });
    if (charset.empty() && content_type) charset = parameter(content, "charset");
    std::string known = charset_for_label(charset, true);
    if (!known.empty()) return known;
  }
  return {};
}

std::string_view byte_order_mark_charset(std::string_view bytes, std::size_t& length) {
  struct Mark {
    std::string_view bytes, charset;
  };
  static constexpr Mark marks[] = {
      {"\xEF\xBB\xBF", "utf-8"}, {"\xFE\xFF", "utf-16be"}, {"\xFF\xFE", "utf-16le"}};
  for (const Mark& mark : marks)
    if (bytes.substr(0, mark.bytes.size()) == mark.bytes) {
      length = mark.bytes.size();
      return mark.charset;
    }
  length = 0;
  return {};
}

std::string decoded(std::string_view bytes, const std::string& charset) {
  icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), charset.c_str());
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

// ---- XML declarations -----------------------------------------------------------------

// The declaration an XML document begins with (after blanks), "<?xml" to "?>"; empty when
// it has none.
std::string_view xml_declaration(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || text.substr(start, 5) != "<?xml" ||
      start + 5 >= text.size())
    return {};
  char after = text[start + 5];
  if (after != ' ' && after != '\t' && after != '\r' && after != '\n') return {};
  std::size_t end = text.find("?>", start);
  if (end == std::string_view::npos || end - start > 512) return {};
  return text.substr(start, end + 2 - start);
}

// Where the encoding's value stands in a declaration (between its quotes); false when it
// names none.
bool encoding_value(std::string_view declaration, std::size_t& from, std::size_t& to) {
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return false;
  at += 8;
  while (at < declaration.size() && declaration[at] == ' ') ++at;
  if (at >= declaration.size() || declaration[at] != '=') return false;
  ++at;
  while (at < declaration.size() && declaration[at] == ' ') ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return false;
  std::size_t close = declaration.find(declaration[at], at + 1);
  if (close == std::string_view::npos) return false;
  from = at + 1;
  to = close;
  return true;
}

std::string xml_declared_charset(std::string_view bytes) {
  std::string_view declaration = xml_declaration(bytes);
  std::size_t from = 0, to = 0;
  if (declaration.empty() || !encoding_value(declaration, from, to)) return {};
  // Found in ASCII-compatible bytes, so a "UTF-16" there is not.
  return charset_for_label(declaration.substr(from, to - from), true);
}

// ---- references -----------------------------------------------------------------------

// References the plug-ins read themselves reach them unchanged: the names of their entity
// table (with its own rules for capitals in bold) and "&nbsp;", and decimal numbers of two
// or three digits up to 255, which they write as that byte.
bool plugin_reads(std::string_view body) {
  if (platform::equal_ignoring_ascii_case(body, "nbsp")) return true;
  for (int row = 0; row < pages::entity_row_count; ++row) {
    std::string_view known = pages::entity_table[row].name;
    if (platform::equal_ignoring_ascii_case(known.substr(0, known.size() - 1), body)) return true;
  }
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  bool short_decimal = (body.size() == 3 || body.size() == 4) && body[0] == '#' &&
                       std::all_of(body.begin() + 1, body.end(), digit);
  return short_decimal && std::stoi(std::string(body.substr(1))) <= 0xFF;
}

// The text of the reference at the start of `text` (an "&") when the host resolves it: every
// reference in any spelling that the plug-ins do not read. Its characters above 127 are
// written as themselves; those below as a decimal reference the plug-ins read ("&#x3C;" is
// "&#60;"), so that a "<" stays text. `length` is set to the reference's length.
std::optional<std::string> resolved_reference(std::string_view text, std::size_t& length) {
  std::optional<pages::CharacterReference> reference = pages::character_reference(text);
  if (!reference || plugin_reads(reference->body)) return std::nullopt;
  length = reference->length;
  std::string resolved;
  for (unsigned char c : reference->text) {
    if (c < 0x20 ? c != '\t' && c != '\n' && c != '\r' : c == 0x7F) continue;  // controls go
    if (c >= 0x80) {
      resolved += static_cast<char>(c);
      continue;
    }
    resolved += c < 10 ? "&#0" : "&#";
    resolved += std::to_string(c) + ";";
  }
  return resolved;
}

// `piece` with its references resolved.
void append_resolved(std::string_view piece, std::string& out) {
  for (std::size_t at = 0; at < piece.size();) {
    std::size_t length = 0;
    if (piece[at] == '&') {
      if (std::optional<std::string> resolved = resolved_reference(piece.substr(at), length)) {
        out += *resolved;
        at += length;
        continue;
      }
    }
    out += piece[at++];
  }
}

bool url_attribute(std::string_view name) {
  for (std::string_view known : {"href", "src", "action", "background"})
    if (platform::equal_ignoring_ascii_case(name, known)) return true;
  return false;
}

// A tag from its "<" to its ">", with the characters of its addresses percent-escaped (the
// plug-ins hand addresses back to the host to fetch, as a browser would send them).
std::size_t copy_tag(std::string_view text, std::size_t at, std::string& out) {
  std::size_t name_end = at + 1;
  while (name_end < text.size() && std::isalnum(static_cast<unsigned char>(text[name_end])))
    ++name_end;
  std::string tag(text.substr(at, name_end - at));
  std::size_t copied = name_end;
  std::size_t end =
      read_attributes(text, name_end, [&](std::string_view name, std::size_t from, std::size_t to) {
        if (!url_attribute(name)) return;
        append_resolved(text.substr(copied, from - copied), tag);
        static constexpr char hex[] = "0123456789ABCDEF";
        for (unsigned char c : text.substr(from, to - from)) {
          if (c < 0x80) {
            tag += static_cast<char>(c);
            continue;
          }
          tag += '%';
          tag += hex[c >> 4];
          tag += hex[c & 15];
        }
        copied = to;
      });
  if (end < text.size()) ++end;  // the ">"
  append_resolved(text.substr(copied, end - copied), tag);
  out += tag;
  return end;
}

// References resolved and addresses escaped, still in UTF-8.
std::string resolved_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto tag_start = [&](std::size_t at) {
    return at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1]));
  };
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '<' && tag_start(at)) {
      at = copy_tag(text, at, out);
      continue;
    }
    std::size_t next = at;
    while ((next = text.find('<', next + 1)) != std::string_view::npos && !tag_start(next)) {
    }
    if (next == std::string_view::npos) next = text.size();
    append_resolved(text.substr(at, next - at), out);
    at = next;
  }
  return out;
}

// ---- language ---------------------------------------------------------------------------

constexpr std::size_t language_scan_length = 65536;  // where the root element and a feed's
                                                     // <language> are looked for

// The language the markup names: the lang or xml:lang of its first element that has one
// before <body> (the root element, an Atom <feed>), or an RSS <language> or <dc:language>.
std::string markup_language(std::string_view text) {
  text = text.substr(0, language_scan_length);
  for (std::size_t at = 0; (at = text.find('<', at)) != std::string_view::npos; ++at) {
    std::size_t name_end = at + 1;
    while (name_end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[name_end])) || text[name_end] == ':'))
      ++name_end;
    std::string name = platform::lowered_ascii(text.substr(at + 1, name_end - at - 1));
    if (name == "body" || name == "item" || name == "entry") break;
    if (name == "language" || name == "dc:language") {
      std::size_t close = text.find('>', name_end);
      std::size_t end = close == std::string_view::npos ? close : text.find('<', close);
      if (end == std::string_view::npos) break;
      return std::string(trimmed(text.substr(close + 1, end - close - 1)));
    }
    if (name.empty() ||
        (name_end < text.size() && text[name_end] != ' ' && text[name_end] != '\t' &&
         text[name_end] != '\n' && text[name_end] != '\r'))
      continue;
    std::string_view language;
    read_attributes(text, name_end,
                    [&](std::string_view attribute, std::size_t from, std::size_t to) {
                      if (platform::equal_ignoring_ascii_case(attribute, "lang") ||
                          platform::equal_ignoring_ascii_case(attribute, "xml:lang"))
                        language = trimmed(text.substr(from, to - from));
                    });
    if (!language.empty()) return std::string(language);
  }
  return {};
}

std::string without_controls(std::string text) {
  auto control = [](char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
  };
  text.erase(std::remove_if(text.begin(), text.end(), control), text.end());
  return text;
}

}  // namespace

// By the media type when the server named one, else by the name's extension.
PageKind page_kind(std::string_view content_type, std::string_view source) {
  std::string media = media_type(content_type);
  std::string ext = extension(source);
  if (listed(ext, {"pdb", "prc", "pqa", "zip", "gz", "tgz", "jar", "png", "gif", "jpg", "jpeg"}))
    return PageKind::other;
  // Feeds and XML are markup with references too, and the plug-ins filter them as HTML.
  if (listed(media, {"text/html", "application/xhtml+xml", "text/xml", "application/xml",
                     "application/rss+xml", "application/atom+xml"}))
    return PageKind::html;
  if (media.rfind("text/", 0) == 0) return PageKind::text;
  if (listed(ext, {"txt", "csv"})) return PageKind::text;
  if (media.empty() && listed(ext, {"html", "htm", "xhtml", "xml", "rss", "atom", "rdf"}))
    return PageKind::html;
  return PageKind::other;
}

bool looks_binary(std::string_view bytes) {
  std::size_t mark = 0;
  byte_order_mark_charset(bytes, mark);
  if (mark == 2) return false;
  return bytes.substr(0, prescan_length).find('\0') != std::string_view::npos;
}

std::string declared_charset(std::string_view bytes, std::string_view content_type, PageKind kind) {
  std::size_t mark = 0;
  std::string_view by_mark = byte_order_mark_charset(bytes, mark);
  if (!by_mark.empty()) return std::string(by_mark);
  std::string by_type = charset_for_label(parameter(content_type, "charset"), false);
  if (!by_type.empty()) return by_type;
  if (kind != PageKind::html) return {};
  std::string by_declaration = xml_declared_charset(bytes);
  return by_declaration.empty() ? meta_charset(bytes) : by_declaration;
}

bool is_xml_document(std::string_view content_type, std::string_view text) {
  std::string media = media_type(content_type);
  bool xml_media = media == "text/xml" || media == "application/xml" ||
                   (media.starts_with("application/") && media.ends_with("+xml"));
  return xml_media || !xml_declaration(text).empty();
}

std::string with_byte_declaration(std::string_view text) {
  constexpr std::string_view bytes_label = "ISO-8859-1";
  std::string_view declaration = xml_declaration(text);
  if (declaration.empty())
    return "<?xml version=\"1.0\" encoding=\"" + std::string(bytes_label) + "\"?>\n" +
           std::string(text);
  std::size_t start = static_cast<std::size_t>(declaration.data() - text.data());
  std::size_t from = 0, to = 0;
  std::string result(text);
  if (encoding_value(declaration, from, to))
    result.replace(start + from, to - from, bytes_label);
  else
    result.insert(start + declaration.size() - 2, " encoding=\"" + std::string(bytes_label) + "\"");
  return result;
}

std::string page_as_utf8(std::string_view bytes, std::string_view content_type, PageKind kind) {
  std::string charset = declared_charset(bytes, content_type, kind);
  std::size_t mark = 0;
  byte_order_mark_charset(bytes, mark);
  std::string_view body = bytes.substr(mark);
  // A page declared UTF-8 that is not is read as the handheld text it most likely is.
  if (charset.empty() || charset == "utf-8")
    return platform::is_valid_utf8(body) ? std::string(body) : platform::handheld_to_utf8(body);
  return decoded(body, charset);
}

std::string page_language(std::string_view utf8, std::string_view content_language, PageKind kind) {
  if (kind == PageKind::html) {
    std::string own = markup_language(utf8);
    if (!own.empty()) return own;
  }
  std::string_view first = content_language.substr(0, content_language.find(','));
  return std::string(trimmed(first.substr(0, first.find(';'))));
}

std::string page_for_handheld(std::string_view utf8, PageKind kind,
                              const platform::TranslationContext& context) {
  switch (kind) {
    case PageKind::html:
      return without_controls(
          platform::utf8_to_handheld(resolved_html(utf8), platform::Spelling::markup, context));
    case PageKind::text:
      return without_controls(platform::utf8_to_handheld(utf8, platform::Spelling::plain, context));
    case PageKind::other:
      break;
  }
  return std::string(utf8);
}

protocol::Form form_for_handheld(protocol::Form form) {
  auto address = [](const std::string& value) {
    return value.find("://") != std::string::npos ||
           platform::starts_with_ignoring_ascii_case(value, "file:");
  };
  for (protocol::Control& control : form.controls) {
    bool typed = control.kind == protocol::ControlKind::text ||
                 control.kind == protocol::ControlKind::number ||
                 control.kind == protocol::ControlKind::text_area;
    if (!typed) continue;
    for (std::string& line : control.lines)
      if (!address(line)) line = platform::to_handheld(line);
  }
  return form;
}

}  // namespace pages
