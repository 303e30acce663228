// The source text as the encoding run takes it in: read as text (CR LF becomes LF), NUL
// bytes dropped, and for a locked document every byte scrambled except the first.
#pragma once
#include <cstddef>
#include <cstdio>
#include <vector>

namespace textpress {

class CleanedSource {
 public:
  CleanedSource(std::FILE* source, bool locked);

  // Adds cleaned bytes to `piece` from `filled` on until it holds `capacity` bytes or the
  // source ends; returns the new fill.
  std::size_t fill(unsigned char* piece, std::size_t filled, std::size_t capacity);

 private:
  bool read_block();
  unsigned char next_text_byte();  // one byte read as text; the block must not be empty
  void copy_span(unsigned char* to, std::size_t count);

  std::FILE* source_;
  bool locked_;
  bool first_byte_ = true;  // the byte right after the lock tag stays exactly as read
  // One block of raw source bytes. A CR that ends a block is held back for the next one,
  // since only the next byte tells whether it starts a CR LF pair.
  std::vector<unsigned char> block_;
  std::size_t at_ = 0, end_ = 0;
  bool held_cr_ = false;
};

}  // namespace textpress
