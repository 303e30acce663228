// The two passes that turn literals and back-references into doc tokens: the first pass
// with space pairing and escaped bytes, the merge of escaped bytes into counted runs.
#pragma once
#include <cstddef>

namespace textpress {

inline constexpr std::size_t max_match_distance = 2047;
inline constexpr std::size_t min_match_length = 3;
inline constexpr std::size_t max_match_length = 10;

// First pass. A space is held until the next byte shows whether the pair fits one byte.
// With `merge_runs` the escaped bytes are gathered into counted runs as they come, which
// gives exactly what the first pass followed by merge_escaped_bytes gives.
class TokenWriter {
 public:
  explicit TokenWriter(unsigned char* out, bool merge_runs = false)
      : out_(out), merge_runs_(merge_runs) {}

  void literal(unsigned char byte) {
    if (space_held_) {
      space_held_ = false;
      if (byte >= 0x40 && byte <= 0x7F) {
        emit(static_cast<unsigned char>(byte | 0x80));
        return;
      }
      emit(0x20);
      plain(byte);  // a second space is written as it is, not held
      return;
    }
    if (byte == 0x20) {
      space_held_ = true;
      return;
    }
    plain(byte);
  }

  void back_reference(std::size_t distance, std::size_t length) {
    release_space();
    std::size_t code = distance * 8 + (length - min_match_length);
    emit(static_cast<unsigned char>(0x80 + (code >> 8)));
    out_[size_++] = static_cast<unsigned char>(code & 0xFF);
  }

  // Ends the first pass; returns its length.
  std::size_t finish() {
    release_space();
    return size_;
  }

 private:
  void plain(unsigned char byte) {
    if ((byte >= 0x01 && byte <= 0x08) || byte >= 0x80) {
      escaped(byte);
    } else {
      emit(byte);
    }
  }
  void escaped(unsigned char byte) {
    if (!merge_runs_) {
      out_[size_++] = 0x01;
      out_[size_++] = byte;
      return;
    }
    if (run_count_ == 0 || run_count_ == 8) {
      run_at_ = size_++;
      run_count_ = 0;
    }
    out_[run_at_] = static_cast<unsigned char>(++run_count_);
    out_[size_++] = byte;
  }
  // A token other than an escaped byte: it ends any open run.
  void emit(unsigned char byte) {
    out_[size_++] = byte;
    run_count_ = 0;
  }
  void release_space() {
    if (space_held_) emit(0x20);
    space_held_ = false;
  }

  unsigned char* out_;
  bool merge_runs_;
  std::size_t size_ = 0;
  bool space_held_ = false;
  std::size_t run_at_ = 0;     // where the open run's count byte is
  std::size_t run_count_ = 0;  // bytes in the open run; 0 when none is open
};

// Second pass, in place: runs of escaped pairs 0x01 b become n b1..bn (n at most 8).
std::size_t merge_escaped_bytes(unsigned char* tokens, std::size_t size);

}  // namespace textpress
