// The merge pass over first-pass tokens.
#include "builders/textpress/token_writer.h"

namespace textpress {

// Packs the tokens with one read and one write position: 01 E4 01 FC 41 becomes 02 E4 FC 41, and a
// ninth escaped byte in a row starts a new run.
std::size_t merge_escaped_bytes(unsigned char* tokens, std::size_t size) {
  std::size_t read = 0, write = 0;  // write never passes read: every token only shrinks
  while (read < size) {
    unsigned char first = tokens[read];
    std::size_t run = 0;
    while (first == 0x01 && run < 8 && read + 2 * run + 1 < size &&
           tokens[read + 2 * run] == 0x01) {
      ++run;
    }
    if (run > 0) {
      tokens[write++] = static_cast<unsigned char>(run);
      for (std::size_t i = 0; i < run; ++i) tokens[write++] = tokens[read + 2 * i + 1];
      read += 2 * run;
    } else if (first >= 0x80 && first <= 0xBF) {
      // Both bytes of a back-reference move together, so a second byte of 0x01 is never taken for
      // an escape.
      tokens[write++] = tokens[read++];
      tokens[write++] = tokens[read++];
    } else {
      tokens[write++] = tokens[read++];
    }
  }
  return write;
}

}  // namespace textpress
