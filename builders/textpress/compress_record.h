// Compression of one doc text record (the standard PalmDOC compression).
#pragma once
#include <cstddef>

namespace textpress {

inline constexpr std::size_t record_text_size = 4096;   // document text per record
inline constexpr std::size_t token_buffer_size = 8192;  // room for a full piece's tokens

// Compresses `length` bytes (1 to 4096) of `in` into `out`, which must hold 2 * length
// bytes; returns the compressed length (0 for a length of 0 or above 4096). Each call
// stands alone. Back-references reach 3 to 10 bytes from 1 to 2047 bytes back, never
// include the last byte, and take the longest match, farthest back among equals.
std::size_t compress_record(unsigned char* out, const unsigned char* in, std::size_t length);

// The same tokens found by the plain scan: for every length from 10 down to 3, every one
// of the up to 2047 earlier positions in turn. Slow; kept as the reference the fast
// search is checked against.
std::size_t compress_record_plain_scan(unsigned char* out, const unsigned char* in,
                                       std::size_t length);

}  // namespace textpress
