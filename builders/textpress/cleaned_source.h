// The source text as the encoding run takes it in: read as text (CR LF becomes LF), NUL
// bytes dropped, and for a locked document every byte scrambled except the first.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace textpress {

class CleanedSource {
 public:
  CleanedSource(std::FILE* source, bool locked) : source_(source), locked_(locked) {}

  // Adds cleaned bytes to `piece` from `filled` on until it holds `capacity` bytes or the
  // source ends; returns the new fill.
  std::size_t fill(unsigned char* piece, std::size_t filled, std::size_t capacity);

 private:
  bool read_block();

  std::FILE* source_;
  bool locked_;
  bool first_byte_ = true;   // the byte right after the lock tag stays exactly as read
  bool held_cr_ = false;     // a CR at the end of a block, until the next shows what follows
  std::string block_;
  std::size_t at_ = 0;
};

}  // namespace textpress
