// compress_record: the worked examples, token rules at the edges, the fast search against
// the plain scan on many inputs, and decoding back to the input.
#include "builders/textpress/compress_record.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formats/doc_decoder.h"

namespace {

using Compressor = std::size_t (*)(unsigned char*, const unsigned char*, std::size_t);

std::string compress_with(Compressor compressor, const std::string& input) {
  std::string out(2 * input.size(), '\0');
  std::size_t size = compressor(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(input.data()), input.size());
  out.resize(size);
  return out;
}

std::string compress(const std::string& input) {
  return compress_with(textpress::compress_record, input);
}

TEST(CompressRecord, WorkedExamplesAndEdges) {
  struct Case {
    std::string input, output;
  };
  for (const Case& c : std::vector<Case>{
           {"abcabcabcx", "\x61\x62\x63\x80\x1B\x78"},
           {"x y  z", "\x78\xF9\x20\x20\x7A"},
           {"\x80\x81\x82x", "\x03\x80\x81\x82\x78"},
           {"Hello Hello Hello!", "\x48\x65\x6C\x6C\x6F\x20\x80\x37\x6F\x21"},
           {std::string(24, 'a'), "\x61\x80\x0F\x80\x5F\x61\x61\x61"},
           // One byte: itself, escaped, or a lone space.
           {"q", "q"},
           {"\x05", "\x01\x05"},
           {"\xE4", "\x01\xE4"},
           {" ", " "},
           {std::string(1, '\0'), std::string(1, '\0')},
           // Space pairing: only before 0x40-0x7F; a space after a held one is plain.
           {" @", "\xC0"},
           {" \x7F", "\xFF"},
           {" ?", " ?"},
           {"   a", "  \xE1"},
           {" \x80", " \x01\x80"},
           // A held space goes out before a back-reference and at the end.
           {"abc abc ", "abc \x80\x20 "},
           // Nine escaped bytes: a run of 8, then a run of 1.
           {"\x80\x81\x82\x83\x84\x85\x86\x87\x88", "\x08\x80\x81\x82\x83\x84\x85\x86\x87\x01\x88"},
           // The last byte is never part of a match.
           {"abcabc", "abcabc"},
           {"abcabcd",
            "abc\x80\x18"
            "d"},
       }) {
    EXPECT_EQ(compress(c.input), c.output) << c.input;
    EXPECT_EQ(compress_with(textpress::compress_record_plain_scan, c.input), c.output) << c.input;
  }
}

TEST(CompressRecord, LengthsOutsideOneTo4096GiveNothing) {
  unsigned char in[4097] = {}, out[8194];
  EXPECT_EQ(textpress::compress_record(out, in, 0), 0u);
  EXPECT_EQ(textpress::compress_record(out, in, 4097), 0u);
  EXPECT_EQ(textpress::compress_record_plain_scan(out, in, 4097), 0u);
}

TEST(CompressRecord, AllHighBytesTakeNineBytesPerEight) {
  // High bytes in which no pair of neighbours repeats, so nothing can be matched: each
  // next byte is the highest one not yet seen after the current one.
  std::vector<std::vector<bool>> used(128, std::vector<bool>(128, false));
  std::string input(1, '\x80');
  while (input.size() < 4096) {
    int last = static_cast<unsigned char>(input.back()) - 0x80, next = 127;
    while (used[last][next]) --next;
    used[last][next] = true;
    input += static_cast<char>(0x80 + next);
  }
  EXPECT_EQ(compress(input).size(), 4096u / 8 * 9);
}

// Inputs that exercise the search: random bytes over small and large alphabets, long
// repeats, prose-like words, and matches near the window's far edge.
std::vector<std::string> sample_inputs() {
  std::mt19937 random(2026);
  std::vector<std::string> inputs;
  for (int alphabet : {2, 3, 4, 16, 64, 256}) {
    for (std::size_t size : {1, 2, 3, 4, 5, 11, 100, 2047, 2048, 2049, 4095, 4096}) {
      std::string s(size, '\0');
      for (char& c : s)
        c = static_cast<char>(alphabet == 256 ? random() : 'a' + random() % alphabet);
      inputs.push_back(s);
    }
  }
  const char* words[] = {"the ",  "quick ", "brown ", "fox ",      "jumps ",
                         "over ", "lazy ",  "dog. ",  "Then ",     "\n",
                         "a ",    "thing ", "is ",    "\xE4ther ", "0x01 "};
  for (int round = 0; round < 20; ++round) {
    std::string s;
    while (s.size() < 4096) s += words[random() % std::size(words)];
    s.resize(1 + random() % 4096);
    inputs.push_back(s);
  }
  std::string far(4096, 'x');
  for (std::size_t i = 0; i < far.size(); ++i) far[i] = static_cast<char>(random());
  far.replace(3000, 10, far.substr(3000 - 2047, 10));  // exactly 2047 back
  far.replace(3500, 10, far.substr(3500 - 2048, 10));  // one byte too far
  inputs.push_back(far);
  inputs.push_back(std::string(4096, ' '));
  inputs.push_back(std::string(4096, '\x01'));
  return inputs;
}

TEST(CompressRecord, FastSearchGivesThePlainScansTokens) {
  for (const std::string& input : sample_inputs()) {
    ASSERT_EQ(compress(input), compress_with(textpress::compress_record_plain_scan, input))
        << "size " << input.size();
  }
}

TEST(CompressRecord, DecodesBackToTheInput) {
  for (const std::string& input : sample_inputs()) {
    std::string compressed = compress(input), text;
    ASSERT_EQ(formats::decode_doc_record(compressed, text, 4096), formats::DecodeResult::ok);
    ASSERT_EQ(text, input);
    ASSERT_LE(compressed.size(), 2 * input.size());
    // The last token is never a back-reference.
    std::size_t at = 0, last_token = 0;
    while (at < compressed.size()) {
      last_token = at;
      auto first = static_cast<unsigned char>(compressed[at]);
      at += first >= 0x01 && first <= 0x08 ? 1 + first : first >= 0x80 && first <= 0xBF ? 2 : 1;
    }
    auto last_first = static_cast<unsigned char>(compressed[last_token]);
    EXPECT_FALSE(last_first >= 0x80 && last_first <= 0xBF);
  }
}

}  // namespace
