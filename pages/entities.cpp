// The 60-row entity table, decode_entities, and the references the table lacks.
#include "pages/entities.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "pages/character_references.h"
#include "platform/ascii.h"
#include "platform/text_translation.h"

namespace pages {

// Replacement bytes are ISO 8859-1 codes, except "#8226;" (a plain "*"), "bull;" (the
// bullet byte 0x95), "div;" (0xF7) and "#32;" (a blank).
const EntityRow entity_table[entity_row_count + 1] = {
    {"#8226;", '*', nullptr, 0},
    {"#32;", ' ', nullptr, 0},
    {"plusmn;", 0xB1, nullptr, 0},
    {"iexcl;", 0xA1, nullptr, 0},
    {"szlig;", 0xDF, nullptr, 0},
    {"bull;", 0x95, nullptr, 0},
    {"sup1;", 0xB9, nullptr, 0},
    {"sup2;", 0xB2, nullptr, 0},
    {"sup3;", 0xB3, nullptr, 0},
    {"cent;", 0xA2, nullptr, 0},
    {"pound;", 0xA3, nullptr, 0},
    {"curren;", 0xA4, nullptr, 0},
    {"micro;", 0xB5, nullptr, 0},
    {"yen;", 0xA5, nullptr, 0},
    {"para;", 0xB6, nullptr, 0},
    {"brvbar;", 0xA6, nullptr, 0},
    {"middot;", 0xB7, nullptr, 0},
    {"sect;", 0xA7, nullptr, 0},
    {"cedil;", 0xB8, nullptr, 0},
    {"uml;", 0xA8, nullptr, 0},
    {"copy;", 0xA9, nullptr, 0},
    {"ordm;", 0xBA, nullptr, 0},
    {"ordf;", 0xAA, nullptr, 0},
    {"raquo;", 0xBB, nullptr, 0},
    {"laquo;", 0xAB, nullptr, 0},
    {"frac14;", 0xBC, nullptr, 0},
    {"not;", 0xAC, nullptr, 0},
    {"frac12;", 0xBD, nullptr, 0},
    {"shy;", 0xAD, nullptr, 0},
    {"frac34;", 0xBE, nullptr, 0},
    {"reg;", 0xAE, nullptr, 0},
    {"iquest;", 0xBF, nullptr, 0},
    {"macr;", 0xAF, nullptr, 0},
    {"times;", 0xD7, nullptr, 0},
    {"deg;", 0xB0, nullptr, 0},
    {"div;", 0xF7, nullptr, 0},
    {"amp;", '&', nullptr, 0},
    {"gt;", '>', nullptr, 0},
    {"lt;", '<', nullptr, 0},
    {"quot;", '"', nullptr, 0},
    {"agrave;", 0xE0, "Agrave;", 0xC0},
    {"aacute;", 0xE1, "Aacute;", 0xC1},
    {"acirc;", 0xE2, "Acirc;", 0xC2},
    {"auml;", 0xE4, "Auml;", 0xC4},
    {"ccedil;", 0xE7, "Ccedil;", 0xC7},
    {"egrave;", 0xE8, "Egrave;", 0xC8},
    {"eacute;", 0xE9, "Eacute;", 0xC9},
    {"ecirc;", 0xEA, "Ecirc;", 0xCA},
    {"igrave;", 0xEC, "Igrave;", 0xCC},
    {"iacute;", 0xED, "Iacute;", 0xCD},
    {"icirc;", 0xEE, "Icirc;", 0xCE},
    {"ntilde;", 0xF1, "Ntilde;", 0xD1},
    {"ograve;", 0xF2, "Ograve;", 0xD2},
    {"oacute;", 0xF3, "Oacute;", 0xD3},
    {"ocirc;", 0xF4, "Ocirc;", 0xD4},
    {"ouml;", 0xF6, "Ouml;", 0xD6},
    {"ugrave;", 0xF9, "Ugrave;", 0xD9},
    {"uacute;", 0xFA, "Uacute;", 0xDA},
    {"ucirc;", 0xFB, "Ucirc;", 0xDB},
    {"uuml;", 0xFC, "Uuml;", 0xDC},
    {"", 0, nullptr, 0},
};

namespace {

using platform::starts_with_ignoring_ascii_case;

// The matching row's half for the text after an "&": its byte and name length, or 0.
std::size_t match_entity(std::string_view after, unsigned char& byte) {
  // The row with the empty name ends the table. Names include their ";", so "not;" cannot match
  // the start of "notin;".
  for (const EntityRow* row = entity_table; row->name[0]; ++row) {
    // The exact capital spelling has to be tried first, since the comparison below ignores case:
    // "Eacute;" gives 0xC9, but "eacute;" and "EACUTE;" both give 0xE9.
    if (row->capital_name && after.substr(0, std::strlen(row->capital_name)) == row->capital_name) {
      byte = row->capital_byte;
      return std::strlen(row->capital_name);
    }
    if (starts_with_ignoring_ascii_case(after, row->name)) {
      byte = row->byte;
      return std::strlen(row->name);
    }
  }
  return 0;
}

// Decodes in place in one pass from left to right. The entity table goes first and other_reference
// gets only what it lacks, so "&#8226;" becomes the table's "*".
void decode(std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') continue;
    unsigned char byte = 0;
    std::size_t length = match_entity(std::string_view(text).substr(i + 1), byte);
    if (length != 0) {
      // The byte overwrites the "&" and the name after it is erased. The loop then moves past this
      // byte, so "&amp;lt;" becomes "&lt;" and is not decoded a second time.
      text[i] = static_cast<char>(byte);
      text.erase(i + 1, length);
      continue;
    }
    std::string bytes;
    length = other_reference(std::string_view(text).substr(i), bytes);
    // Not a reference: the "&" stays as ordinary text.
    if (length == 0) continue;
    // A replacement longer than its reference would make the text grow, and the char* overload
    // below copies the result back into the same buffer.
    if (bytes.size() > length) bytes = "?";
    text.replace(i, length, bytes);
    // Steps to the last replaced byte, and the loop's ++i goes on from there. With empty `bytes`
    // this subtracts one (unsigned wraparound, even at i = 0), so the character that moved into
    // position i is still examined.
    i += bytes.size() - 1;
  }
}

}  // namespace

// Converts the reference's UTF-8 text one character at a time, since some names stand for two. The
// result is the length in the source text; it can be nonzero with `bytes` empty, when there is
// nothing to show.
std::size_t other_reference(std::string_view text, std::string& bytes) {
  std::optional<pages::CharacterReference> reference = pages::character_reference(text);
  // `bytes` keeps its old content in this case.
  if (!reference) return 0;
  bytes.clear();
  const std::string& utf8 = reference->text;
  for (std::size_t at = 0; at < utf8.size();) {
    unsigned char lead = static_cast<unsigned char>(utf8[at]);
    // The lead byte alone tells the length of the sequence; this relies on character_reference
    // giving well-formed UTF-8.
    std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::string_view character = std::string_view(utf8).substr(at, size);
    // Tab, line feed and carriage return are the control characters below 0x20 that are kept.
    if (lead < 0x20 ? lead != '\t' && lead != '\n' && lead != '\r' : lead == 0x7F)
      ;  // a control character: nothing to show
    else if (lead < 0x80)
      bytes += static_cast<char>(lead);
    else if (lead < 0xC4)  // U+0080 to U+00FF: the byte of that value
      bytes += static_cast<char>(((lead & 0x03) << 6) | (character[1] & 0x3F));
    else
      bytes += platform::utf8_to_handheld(character);
    // Skips the whole sequence, so a continuation byte is never taken for a lead byte. In the
    // two-byte case above, U+00E9 is C3 A9: 3 << 6 is 0xC0, and with 0x29 that makes 0xE9.
    at += size;
  }
  return reference->length;
}

int decode_entities(std::string& text) {
  decode(text);
  return 0;
}

int decode_entities(char* text) {
  if (!text) return 0;
  std::string decoded(text);
  decode(decoded);
  // The extra byte is the terminator, which has to move forward when the text has shrunk.
  std::memcpy(text, decoded.c_str(), decoded.size() + 1);  // never longer than before
  return 0;
}

}  // namespace pages
