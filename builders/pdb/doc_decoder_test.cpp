// Doc record decoder: every token kind, overlapping copies, and hostile records.
#include "builders/pdb/doc_decoder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using pdb::DecodeResult;

// Each record is paired with the exact text it must give. The bytes 80 1B after "abc" leave 0x1B
// under the 14-bit mask: distance 27 >> 3 = 3, length (27 & 7) + 3 = 6, so the copy reads bytes it
// has just written. The record holding a NUL is built with an explicit length, since a plain
// literal would end there.
TEST(DocDecoder, TokenKinds) {
  struct Case { std::string record, text; };
  for (const Case& c : std::vector<Case>{
           {"", ""},
           {std::string("a\0\x09\x7F", 4), std::string("a\0\x09\x7F", 4)},
           {"\x03\x80\x81\x82x", "\x80\x81\x82x"},
           {"x\xF9  z", "x y  z"},
           {"abc\x80\x1Bx", "abcabcabcx"},
           {"a\x80\x0F\x80\x5F" "aaa", std::string(24, 'a')},
           {"Hello \x80\x37o!", "Hello Hello Hello!"},
           {"\x01\x01", "\x01"},
       }) {
    std::string text;
    EXPECT_EQ(pdb::decode_doc_record(c.record, text), DecodeResult::ok);
    EXPECT_EQ(text, c.text);
  }
}

TEST(DocDecoder, HostileRecordsStopWithAnError) {
  struct Case { std::string record; DecodeResult result; std::string decoded; };
  for (const Case& c : std::vector<Case>{
           {"\x80\x18", DecodeResult::back_reference_before_start, ""},      // distance 3, nothing yet
           {"ab\x80\x18", DecodeResult::back_reference_before_start, "ab"},  // distance 3 > 2
           {std::string("ab\x80\x00", 4), DecodeResult::back_reference_before_start, "ab"},  // distance 0
           {"ab\x80", DecodeResult::token_past_end, "ab"},                   // half a token
           {"\x08" "abc", DecodeResult::token_past_end, ""},                 // run past the end
           {"\x05", DecodeResult::token_past_end, ""},
       }) {
    std::string text;
    EXPECT_EQ(pdb::decode_doc_record(c.record, text), c.result);
    // Text decoded before the bad token must survive, and nothing of that token may be added.
    EXPECT_EQ(text, c.decoded);
  }
}

TEST(DocDecoder, LimitsTheDecodedLength) {
  std::string text;
  EXPECT_EQ(pdb::decode_doc_record("abcd", text, 3), DecodeResult::text_too_long);
  // One literal plus a copy of length 10 makes 11 bytes, so a limit of 10 refuses the whole copy
  // and 11 just admits it.
  EXPECT_EQ(pdb::decode_doc_record("a\x80\x0F", text, 10), DecodeResult::text_too_long);
  EXPECT_EQ(pdb::decode_doc_record("a\x80\x0F", text, 11), DecodeResult::ok);
  // A single byte from 0xC0 up yields two characters, so it can't fit a limit of 1.
  EXPECT_EQ(pdb::decode_doc_record("\xE1", text, 1), DecodeResult::text_too_long);
  EXPECT_EQ(pdb::decode_doc_record("\x02xy", text, 1), DecodeResult::text_too_long);
}

TEST(DocDecoder, RandomBytesNeverOverrun) {
  // The fixed seed gives the same records on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string record, text;
  for (int round = 0; round < 2000; ++round) {
    record.resize(random() % 64);
    for (char& c : record) c = static_cast<char>(random());
    DecodeResult result = pdb::decode_doc_record(record, text, 100);
    EXPECT_LE(text.size(), 100u);
    (void)result;
  }
}

}  // namespace
