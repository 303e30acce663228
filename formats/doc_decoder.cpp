// Decoder of the compressed doc text stream; every token is checked against the record
// end, the text decoded so far and the caller's limit before a byte is written. The text
// goes straight into the caller's buffer, sized once per record; runs of letters and
// back-references that reach 8 bytes or more back are copied a word at a time.
#include "formats/doc_decoder.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace formats {

namespace {

// One input byte gives at most five output bytes (a two-byte back-reference gives ten).
constexpr std::size_t max_growth = 5;
// The copies below write whole 8-byte words, up to this many bytes past the text.
constexpr std::size_t copy_slack = 16;

// Read from in place of a back-reference's source when a token is a single byte or a
// blank pair, so the word copies below never need a branch on the token kind.
alignas(16) constexpr unsigned char zero_words[16] = {};

inline std::uint64_t load_word(const void* from) {
  std::uint64_t word;
  std::memcpy(&word, from, 8);
  return word;
}

inline void store_word(void* to, std::uint64_t word) { std::memcpy(to, &word, 8); }

// Where the walk over one record stands: the next token and the text length so far.
struct Position {
  const unsigned char* in;
  std::size_t size;
};

// One token by the rules, every case and every check: the way for runs, overlapping
// copies, a record's last byte and errors. On an error `in` comes back null, `size` is
// the text before the token and `result` says why. (Kept out of line, and fed and
// answered by value, so the fast loops keep their positions in registers.)
[[gnu::noinline]] Position careful_token(Position at, const unsigned char* end, char* out,
                                         std::size_t max_text, DecodeResult& result) {
  const unsigned char* in = at.in;
  std::size_t size = at.size;
  auto fail = [&](DecodeResult why) {
    result = why;
    return Position{nullptr, size};
  };
  unsigned first = *in++;
  if ((first & 0xC0) == 0x80) {  // 0x80-0xBF: a back-reference
    if (in == end) return fail(DecodeResult::token_past_end);
    unsigned code = (first << 8 | *in++) & 0x3FFF;
    std::size_t distance = code >> 3, length = (code & 7) + 3;
    if (distance == 0 || distance > size) return fail(DecodeResult::back_reference_before_start);
    if (max_text - size < length) return fail(DecodeResult::text_too_long);
    {
      // Byte by byte: the copy may overlap what it produces.
      char* to = out + size;
      const char* from = to - distance;
      for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
    }
    size += length;
  } else if (first - 1u < 8u) {  // 0x01-0x08: a run of that many bytes as they are
    if (static_cast<std::size_t>(end - in) < first) return fail(DecodeResult::token_past_end);
    if (max_text - size < first) return fail(DecodeResult::text_too_long);
    std::memcpy(out + size, in, first);
    in += first;
    size += first;
  } else {  // 0x00 and 0x09-0x7F the byte itself; 0xC0-0xFF a space and the byte XOR 0x80
    std::size_t spaced = first >> 7;
    if (max_text - size < 1 + spaced) return fail(DecodeResult::text_too_long);
    out[size] = spaced ? ' ' : static_cast<char>(first);
    if (spaced) out[size + 1] = static_cast<char>(first ^ 0x80);
    size += 1 + spaced;
  }
  return Position{in, size};
}

// The common tokens (single bytes, blank pairs and back-references that reach at least
// 8 bytes back, none failing a check) in one way without a branch on their kind: the
// kind of the next token cannot be guessed in compressed text, and a wrong guess costs
// more than the token. False, with nothing done, for any other token.
inline bool quick_token(Position& at, const unsigned char* end, char* out, std::size_t max_text) {
  if (std::endian::native != std::endian::little || end - at.in < 2) return false;
  unsigned first = at.in[0], second = at.in[1];
  std::size_t reference = (first & 0xC0) == 0x80;
  // All ones for a back-reference, else zero: the choices below are masks, not jumps.
  std::uint64_t mask = 0 - static_cast<std::uint64_t>(reference);
  std::size_t distance = ((first << 8 | second) & 0x3FFF) >> 3;
  std::size_t length = 1 + (first >> 7) + (mask & ((second & 7) + 1));
  std::size_t size = at.size;
  bool plain = (first - 1u >= 8u) & (max_text - size >= length) &
               ((reference == 0) | ((distance - 1 < size) & (distance >= 8)));
  if (!plain) return false;
  {
    char* to = out + size;
    auto zeros = reinterpret_cast<std::uintptr_t>(zero_words);
    auto source = reinterpret_cast<std::uintptr_t>(to) - distance;
    const auto* from = reinterpret_cast<const unsigned char*>(zeros ^ (mask & (source ^ zeros)));
    // The byte itself, or a blank and the byte XOR 0x80; what follows is scratch.
    std::uint64_t single = (first >> 7 ? 0x20u : first) | (first ^ 0x80u) << 8;
    store_word(to, (load_word(from) & mask) | (single & ~mask));
    // A second word covers the longest copy (10 bytes); when it reads what the first
    // just wrote, it reads it as a byte-by-byte copy would.
    store_word(to + 8, load_word(from + 8));
  }
  at.size = size + length;
  at.in += 1 + reference;
  return true;
}

// The run of single-byte tokens 0x09-0x7F that starts the next 8 record bytes (often a
// few letters between back-references), copied as one word. Nothing happens when the
// run is empty, so the step needs no branch of its own; only 0x00 is left to the other
// ways.
inline void quick_literals(Position& at, const unsigned char* end, char* out,
                           std::size_t max_text) {
  if (std::endian::native != std::endian::little || end - at.in < 8) return;
  constexpr std::uint64_t high_bits = 0x8080808080808080u;
  std::uint64_t word = load_word(at.in);
  // A byte's high bit here is set when its own is clear and its low seven bits are 9 or
  // more (adding 0x77 to seven bits carries into the eighth, never into the next byte).
  std::uint64_t single = ~word & ((word & ~high_bits) + 0x7777777777777777u) & high_bits;
  std::uint64_t others = ~single & high_bits;
  std::size_t count = others ? static_cast<std::size_t>(std::countr_zero(others)) >> 3 : 8;
  std::size_t room = max_text - at.size;
  count = count < room ? count : room;
  store_word(out + at.size, word);  // the bytes past the run are scratch
  at.size += count;
  at.in += count;
}

// Walks the tokens of a record to its end or its first error, which then leaves exactly
// the text before the error in `out` and its length in `produced`: a run of single
// bytes, then one token either way. The position and the length are locals, so they
// stay in registers through the common tokens. Bytes past the text are scratch.
DecodeResult walk_tokens(std::string_view record, char* out, std::size_t& produced,
                         std::size_t max_text) {
  Position at{reinterpret_cast<const unsigned char*>(record.data()), 0};
  const unsigned char* end = at.in + record.size();
  DecodeResult result = DecodeResult::ok;
  while (at.in < end) {
    quick_literals(at, end, out, max_text);
    if (at.in == end) break;
    if (quick_token(at, end, out, max_text)) continue;
    at = careful_token(at, end, out, max_text, result);
    if (at.in == nullptr) break;
  }
  produced = at.size;
  return result;
}

}  // namespace

std::size_t doc_record_room(std::size_t record_size, std::size_t max_text) {
  std::size_t text = record_size > max_text / max_growth ? max_text : record_size * max_growth;
  return text + copy_slack;
}

DecodeResult decode_doc_record_to(std::string_view record, char* out, std::size_t& produced,
                                  std::size_t max_text) {
  return walk_tokens(record, out, produced, max_text);
}

DecodeResult append_doc_record(std::string_view record, std::string& text, std::size_t max_text) {
  std::size_t start = text.size();
  text.resize(start + doc_record_room(record.size(), max_text));
  std::size_t produced = 0;
  DecodeResult result = decode_doc_record_to(record, text.data() + start, produced, max_text);
  text.resize(start + produced);
  return result;
}

DecodeResult decode_doc_record(std::string_view record, std::string& text, std::size_t max_text) {
  text.clear();
  return append_doc_record(record, text, max_text);
}

const char* describe(DecodeResult result) {
  switch (result) {
    case DecodeResult::ok:
      return "ok";
    case DecodeResult::back_reference_before_start:
      return "back-reference before the start of the text";
    case DecodeResult::token_past_end:
      return "token runs past the end of the record";
    case DecodeResult::text_too_long:
      return "decoded text too long";
  }
  return "unknown";
}

}  // namespace formats
