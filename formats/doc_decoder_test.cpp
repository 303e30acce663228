// Doc record decoder: every token kind, overlapping copies, and hostile records.
#include "formats/doc_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using formats::DecodeResult;

TEST(DocDecoder, TokenKinds) {
  struct Case {
    std::string record, text;
  };
  // In "abc\x80\x1B" the code is 0x1B = 27, so distance 27 >> 3 = 3 and length 3 + 3 = 6, twice
  // the distance, and the copy reads its own output. In the row of a's, 1 + 10 + 10 + 3 gives 24.
  // Its literal is split because a hex escape would swallow the a's after it.
  for (const Case& c : std::vector<Case>{
           {"", ""},
           {std::string("a\0\x09\x7F", 4), std::string("a\0\x09\x7F", 4)},
           {"\x03\x80\x81\x82x", "\x80\x81\x82x"},
           {"x\xF9  z", "x y  z"},
           {"abc\x80\x1Bx", "abcabcabcx"},
           {"a\x80\x0F\x80\x5F"
            "aaa",
            std::string(24, 'a')},
           {"Hello \x80\x37o!", "Hello Hello Hello!"},
           {"\x01\x01", "\x01"},
       }) {
    std::string text;
    EXPECT_EQ(formats::decode_doc_record(c.record, text), DecodeResult::ok);
    EXPECT_EQ(text, c.text);
  }
}

TEST(DocDecoder, HostileRecordsStopWithAnError) {
  struct Case {
    std::string record;
    DecodeResult result;
    std::string decoded;
  };
  // `decoded` holds the text before the failing token, and that token must add nothing: a run that
  // announces 8 bytes but has 3 leaves the text empty. The 0x80 0x00 record needs its explicit
  // length to keep the NUL byte.
  for (const Case& c : std::vector<Case>{
           {"\x80\x18", DecodeResult::back_reference_before_start, ""},  // distance 3, nothing yet
           {"ab\x80\x18", DecodeResult::back_reference_before_start, "ab"},  // distance 3 > 2
           {std::string("ab\x80\x00", 4), DecodeResult::back_reference_before_start,
            "ab"},                                          // distance 0
           {"ab\x80", DecodeResult::token_past_end, "ab"},  // half a token
           {"\x08"
            "abc",
            DecodeResult::token_past_end, ""},  // run past the end
           {"\x05", DecodeResult::token_past_end, ""},
       }) {
    std::string text;
    EXPECT_EQ(formats::decode_doc_record(c.record, text), c.result);
    EXPECT_EQ(text, c.decoded);
  }
}

TEST(DocDecoder, LimitsTheDecodedLength) {
  std::string text;
  EXPECT_EQ(formats::decode_doc_record("abcd", text, 3), DecodeResult::text_too_long);
  // The reference has distance 1 and length 10, so the full text is 11 bytes: a limit of 10
  // refuses it and 11 just lets it through.
  EXPECT_EQ(formats::decode_doc_record("a\x80\x0F", text, 10), DecodeResult::text_too_long);
  EXPECT_EQ(formats::decode_doc_record("a\x80\x0F", text, 11), DecodeResult::ok);
  // 0xE1 stands for a space and an 'a'. The pair needs two bytes of room and is refused whole, not
  // cut in half.
  EXPECT_EQ(formats::decode_doc_record("\xE1", text, 1), DecodeResult::text_too_long);
  EXPECT_EQ(formats::decode_doc_record("\x02xy", text, 1), DecodeResult::text_too_long);
}

TEST(DocDecoder, RandomBytesNeverOverrun) {
  // The fixed seed repeats the same records on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  std::string record, text;
  for (int round = 0; round < 2000; ++round) {
    // Records have 0 to 63 bytes, which can decode to more than the limit of 100, so the limit is
    // reached as well as the record end.
    record.resize(random() % 64);
    for (char& c : record) c = static_cast<char>(random());
    DecodeResult result = formats::decode_doc_record(record, text, 100);
    EXPECT_LE(text.size(), 100u);
    (void)result;
  }
}

// The token rules one byte at a time, as plainly as they read: the decoder's quick ways
// for common tokens must give exactly this text and result on every input.
DecodeResult reference_decode(std::string_view record, std::string& text, std::size_t max_text) {
  text.clear();
  for (std::size_t at = 0; at < record.size();) {
    auto first = static_cast<unsigned char>(record[at++]);
    if (first >= 0x01 && first <= 0x08) {
      // The order of the checks is part of the expected result: a run that is both cut off and too
      // long must report token_past_end, as the decoder does.
      if (record.size() - at < first) return DecodeResult::token_past_end;
      if (max_text - text.size() < first) return DecodeResult::text_too_long;
      text.append(record.substr(at, first));
      at += first;
    } else if (first < 0x80) {
      if (text.size() >= max_text) return DecodeResult::text_too_long;
      text += static_cast<char>(first);
    } else if (first >= 0xC0) {
      if (max_text - text.size() < 2) return DecodeResult::text_too_long;
      // Both bytes are added only after room for two was found, so an error never leaves a lone
      // space.
      text += ' ';
      text += static_cast<char>(first ^ 0x80);
    } else {
      if (at >= record.size()) return DecodeResult::token_past_end;
      unsigned code = (first << 8 | static_cast<unsigned char>(record[at++])) & 0x3FFF;
      std::size_t distance = code >> 3, length = (code & 7) + 3;
      // The distance is checked before the room, again in the decoder's order, so a token that
      // fails both reports the bad distance.
      if (distance == 0 || distance > text.size()) return DecodeResult::back_reference_before_start;
      if (max_text - text.size() < length) return DecodeResult::text_too_long;
      // text.size() grows with every byte added, so the source moves along with the end. With
      // distance 1 the last byte is repeated, and with distance 3 after "abc" the three letters
      // cycle.
      for (std::size_t i = 0; i < length; ++i) text += text[text.size() - distance];
    }
  }
  return DecodeResult::ok;
}

// Records of mostly valid tokens (literals, blank pairs, runs, back-references near and
// far, overlapping ones) with the odd broken one, decoded under tight and loose limits.
TEST(DocDecoder, SameAsTheTokenRulesByteByByte) {
  std::mt19937 random(11);
  std::string record, expected, text, appended;
  for (int round = 0; round < 20000; ++round) {
    record.clear();
    // An estimate of the text length so far, used to pick distances that are mostly valid. Random
    // bytes from the last branch are not counted, and one of them can change how later tokens are
    // read.
    std::size_t decoded = 0;
    int tokens = static_cast<int>(random() % 200);
    for (int i = 0; i < tokens; ++i) {
      // Out of ten: four literals, one blank pair, one run, three back-references and one random
      // byte. While nothing is decoded yet, a back-reference has nothing to reach, so those draws
      // also give a random byte.
      unsigned kind = random() % 10;
      if (kind < 4) {
        // 0x77 values starting at 0x09 end at 0x7F, which leaves out 0x00 and the run lengths.
        record += static_cast<char>(0x09 + random() % 0x77);
        decoded += 1;
      } else if (kind < 5) {
        record += static_cast<char>(0xC0 + random() % 0x40);
        decoded += 2;
      } else if (kind < 6) {
        unsigned n = 1 + random() % 8;
        record += static_cast<char>(n);
        for (unsigned j = 0; j < n; ++j) record += static_cast<char>(random());
        decoded += n;
      } else if (kind < 9 && decoded > 0) {
        // 2047 is the largest distance that fits in the token's 11 bits.
        std::size_t reach = std::min<std::size_t>(decoded, 2047);
        // Two draws in three use the whole reach; the others stay within 16 bytes, so that
        // distances below 8, which quick_token leaves to careful_token, and overlapping copies
        // come up often.
        std::size_t distance =
            random() % 3 ? 1 + random() % reach : 1 + random() % std::min<std::size_t>(reach, 16);
        unsigned length = 3 + random() % 8;
        // Distance 3 and length 6 give 0x8000 | 3 << 3 | 3 = 0x801B, written high byte first as
        // 0x80 0x1B.
        unsigned code = 0x8000 | static_cast<unsigned>(distance) << 3 | (length - 3);
        record += static_cast<char>(code >> 8);
        record += static_cast<char>(code & 0xFF);
        decoded += length;
      } else {
        record += static_cast<char>(random());  // anything, broken tokens included
      }
    }
    // One round in four gets a limit from 0 to decoded + 11, on either side of the expected
    // length. The 12 also keeps the divisor above zero when no token was made.
    std::size_t limit = random() % 4 ? 65536 : random() % (decoded + 12);
    DecodeResult want = reference_decode(record, expected, limit);
    // `text` still holds the previous round's result, so this also checks that decoding replaces
    // it.
    ASSERT_EQ(formats::decode_doc_record(record, text, limit), want) << "round " << round;
    ASSERT_EQ(text, expected) << "round " << round;
    // The prefix must survive, must not count towards the limit and must stay out of reach of
    // back-references: one that reached into it would succeed where the reference reports an
    // error.
    appended = "kept";
    ASSERT_EQ(formats::append_doc_record(record, appended, limit), want);
    ASSERT_EQ(appended, "kept" + expected);
  }
}

}  // namespace
