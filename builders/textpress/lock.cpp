// The lock tag.
#include "builders/textpress/lock.h"

#include <cstdio>

#include "formats/lock_hash.h"

namespace textpress {

std::string make_lock_tag(LockMode mode, std::string_view password) {
  if (mode == LockMode::none) return {};
  unsigned short hash = formats::lock_hash(password, doc_lock_hash_start, doc_lock_hash_multiplier,
                                           doc_lock_hash_shift);
  // Six characters of "<LOCK=", four hex digits and five closing characters make 15, plus the NUL.
  // A 16-bit hash never needs more digits, and 0x2A is padded to 002A.
  char tag[lock_tag_length + 1];
  std::snprintf(tag, sizeof tag,
                mode == LockMode::every_time ? "<LOCK=%04hXUZZZ>" : "<LOCK=%04hXRZZZ>", hash);
  return tag;
}

}  // namespace textpress
