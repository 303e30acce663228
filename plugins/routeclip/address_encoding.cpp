// encode_address and the readable form of the title.
#include "plugins/routeclip/address_encoding.h"

namespace routeclip {
namespace {

// Encodes typed addresses for the query and makes encoded ones readable again for the title.
// encode_address walks the value up to its first zero byte and asks encoded_piece for each
// replacement, where an empty answer means that the byte stays.
std::string_view encoded_piece(unsigned char byte) {
  if (byte == '&') return "%26";
  if ((byte >= 0x01 && byte <= 0x20) || byte >= 0x80) return "+";
  return {};  // the byte itself
}

}  // namespace

std::string encode_address(std::string_view value, std::size_t buffer_size) {
  // One place is kept for the terminating zero, so 12 leaves 11; a size of 0 must not wrap round.
  const std::size_t limit = buffer_size > 0 ? buffer_size - 1 : 0;
  value = value.substr(0, value.find('\0'));
  std::string encoded;
  for (char byte : value) {
    std::string_view piece = encoded_piece(static_cast<unsigned char>(byte));
    std::size_t length = piece.empty() ? 1 : piece.size();
    // Stopping here, not skipping, keeps a later, shorter piece from slipping in after the cut.
    if (encoded.size() + length > limit) break;
    if (piece.empty())
      encoded += byte;
    else
      encoded += piece;
  }
  return encoded;
}

std::string shown_address(std::string_view encoded) {
  std::string shown(encoded);
  for (char& byte : shown) {
    if (byte == '+')
      byte = ' ';
    else if (byte == '"')
      byte = '`';
  }
  return shown;
}

}  // namespace routeclip
