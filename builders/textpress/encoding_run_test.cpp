// The encoding run: doc header record, cleaning, cutting into records, progress lines,
// the header patch, file against image, and the image's out-of-memory messages.
#include "builders/textpress/encoding_run.h"

#include <gtest/gtest.h>

#include <random>

#include "builders/textpress/compress_record.h"
#include "formats/big_endian.h"
#include "formats/container.h"
#include "formats/database_file.h"
#include "formats/doc_decoder.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/working_directory.h"

namespace {

using textpress::LockMode;

// Reads a stream written by the run into a string (the run writes to FILE streams).
class Capture {
 public:
  // The temporary file is opened for update, so the run can write to it and text() can read it
  // back. Closing it also removes it.
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  std::FILE* get() { return file_; }
  // ftell gives the length only because the position is at the end after writing, so it has to be
  // asked before the rewind. Reading everything leaves the position at the end again. A stream
  // that was never written gives an empty string.
  std::string text() {
    std::fflush(file_);
    std::string bytes(static_cast<std::size_t>(std::ftell(file_)), '\0');
    std::rewind(file_);
    std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file_);
    bytes.resize(got);
    return bytes;
  }

 private:
  std::FILE* file_;
};

// text_length and text_records are what the doc header record claims, and record_count is the
// database header's count, which includes record 0. text and piece_sizes come from decoding the
// records themselves, so a test can hold the claims against the contents.
struct Decoded {
  std::uint32_t text_length = 0;
  int text_records = 0;
  int record_count = 0;
  std::string text;
  std::vector<std::size_t> piece_sizes;
};

// Record 0 must be the 16-byte doc header, big-endian: 2 at offset 0, the text length at 4, the
// text record count at 8 and the piece size 4096 at 10. The checks are EXPECTs, so a bad field is
// reported and decoding goes on.
Decoded decode_database(const std::string& database) {
  Decoded result;
  formats::Header container;
  EXPECT_TRUE(formats::read_header(database, container));
  result.record_count = container.record_count;
  std::uint32_t offset = 0, size = 0;
  EXPECT_EQ(formats::pdb_image_record_entry(database, 0, &offset, &size), 0);
  EXPECT_EQ(size, 16u);
  const char* header = database.data() + offset;
  EXPECT_EQ(formats::load_u16_be(header), 2);
  EXPECT_EQ(formats::load_u16_be(header + 10), 4096);
  result.text_length = formats::load_u32_be(header + 4);
  result.text_records = formats::load_u16_be(header + 8);
  // The bound is the database's own record count, not the doc header's, so a header patched with a
  // wrong count shows up as a difference between text_records and piece_sizes.
  for (int i = 1; i < result.record_count; ++i) {
    EXPECT_EQ(formats::pdb_image_record_entry(database, i, &offset, &size), 0);
    std::string piece;
    EXPECT_EQ(formats::decode_doc_record(database.substr(offset, size), piece, 4096),
              formats::DecodeResult::ok);
    result.piece_sizes.push_back(piece.size());
    result.text += piece;
  }
  return result;
}

class EncodingRun : public ::testing::Test {
 protected:
  struct Built {
    int status;
    std::string database, progress, report;
  };

  // The limit is in place before the database is created, and creation must still succeed under
  // it, so a small limit takes effect inside encode_document. The status is returned unchecked,
  // which lets the same helper serve runs that are meant to fail.
  Built build_image(const std::string& source, const std::string& tag = "",
                    LockMode mode = LockMode::none, std::size_t limit = formats::max_image_size) {
    support::write_file("source.txt", source);
    formats::Image image;
    image.limit = limit;
    EXPECT_TRUE(formats::pdb_create_image(image, "Doc", "REAd", "TEXt"));
    textpress::DatabaseImage container(image);
    Capture progress, report;
    platform::File in = platform::open_file("source.txt", "rb");
    int status =
        textpress::encode_document(in.get(), tag, mode, container, {progress.get(), report.get()});
    return {status, image.bytes, progress.text(), report.text()};
  }

  support::TempDir dir_;
  // Declared after dir_ because it takes that directory's path. Members are destroyed in reverse
  // order, so the working directory object goes before the temporary directory. It is also why the
  // plain name source.txt lands there.
  support::WorkingDirectory inside_{dir_.path()};
};

// The same size and seed give the same text, so a test can call this once for the source and again
// for the expected text. The words hold no NUL, CR or high byte, so cleaning leaves them
// unchanged. The last word may be cut short.
std::string prose(std::size_t size, unsigned seed) {
  const char* words[] = {"river ",   "the ",  "lantern ", "quietly ",  "of ",
                         "harbour ", "and ",  "a ",       "morning. ", "She ",
                         "walked ",  "past ", "\n\n",     "old ",      "stones, "};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < size) text += words[random() % std::size(words)];
  text.resize(size);
  return text;
}

TEST_F(EncodingRun, RoundTripsCleanedSources) {
  std::string high(5000, '\0');
  for (std::size_t i = 0; i < high.size(); ++i) high[i] = static_cast<char>(0x80 + i % 128);
  std::string with_nuls = prose(9000, 1);
  // Offsets 0, 7, ... 8995 become NUL, 1286 in all, which leaves 7714 bytes. The pieces must then
  // be 4096 and 3618: cutting before the NULs were dropped would give a short first piece.
  for (std::size_t i = 0; i < with_nuls.size(); i += 7) with_nuls[i] = '\0';
  std::string cleaned_nuls;
  for (char c : with_nuls)
    if (c != '\0') cleaned_nuls += c;
  struct Case {
    std::string name, source, text;
    std::vector<std::size_t> pieces;
  };
  // The empty source still gets its doc header record, but no text record. In the CR LF case each
  // pair becomes one LF while a lone CR stays, even as the last byte, which leaves 17 bytes.
  for (const Case& c : std::vector<Case>{
           {"empty", "", "", {}},
           {"one byte", "x", "x", {1}},
           {"4095", prose(4095, 2), prose(4095, 2), {4095}},
           {"4096", prose(4096, 3), prose(4096, 3), {4096}},
           {"4097", prose(4097, 4), prose(4097, 4), {4096, 1}},
           {"NUL bytes keep pieces full",
            with_nuls,
            cleaned_nuls,
            {4096, cleaned_nuls.size() - 4096}},
           {"CR LF", "one\r\ntwo\r\n\r\nlone\rcr\r", "one\ntwo\n\nlone\rcr\r", {17}},
           {"all high bytes", high, high, {4096, 904}},
       }) {
    Built built = build_image(c.source);
    EXPECT_EQ(built.status, 0) << c.name;
    Decoded decoded = decode_database(built.database);
    EXPECT_EQ(decoded.text, c.text) << c.name;
    EXPECT_EQ(decoded.piece_sizes, c.pieces) << c.name;
    EXPECT_EQ(decoded.text_length, c.text.size()) << c.name;
    EXPECT_EQ(decoded.text_records, static_cast<int>(c.pieces.size())) << c.name;
    EXPECT_EQ(built.report,
              "Wrote header plus " + std::to_string(c.pieces.size()) + " data record(s)\n");
  }
}

TEST_F(EncodingRun, CrLfSplitAcrossReadBlocksIsStillOneLineEnd) {
  // The CR is byte number 65536 and the LF starts the next 64 KiB, so reading in blocks of that
  // size separates the pair.
  std::string source = prose(65535, 5) + "\r\n" + prose(70000, 6);
  Decoded decoded = decode_database(build_image(source).database);
  EXPECT_EQ(decoded.text, prose(65535, 5) + "\n" + prose(70000, 6));
}

// High bytes in which no pair of neighbours repeats, so nothing can be matched.
std::string unmatchable_high_bytes(std::size_t size) {
  // used[a][b] marks that b has already followed a. Each step takes the highest successor still
  // free, so the bytes start 80 FF FF FE FF FD. The search needs a free successor for the last
  // byte, out of 128 possible ones.
  std::vector<std::vector<bool>> used(128, std::vector<bool>(128, false));
  std::string bytes(1, '\x80');
  while (bytes.size() < size) {
    int last = static_cast<unsigned char>(bytes.back()) - 0x80, next = 127;
    while (used[last][next]) --next;
    used[last][next] = true;
    bytes += static_cast<char>(0x80 + next);
  }
  return bytes;
}

TEST_F(EncodingRun, CleaningMatchesReadingAsTextWithoutNuls) {
  std::mt19937 random(11);
  // With only six characters, CR, LF and NUL often meet in every order. The list is a char array,
  // not a string literal, so std::size counts no terminator.
  const char alphabet[] = {'a', 'b', '\0', '\r', '\n', ' '};
  std::string source(200000, 'a');
  for (char& c : source) c = alphabet[random() % std::size(alphabet)];
  std::string expected;
  // Line ends are translated first and NULs dropped second. The order matters: CR NUL LF must come
  // out as CR LF, not as a single LF.
  for (char c : platform::from_text_mode(source)) {
    if (c != '\0') expected += c;
  }
  EXPECT_EQ(decode_database(build_image(source).database).text, expected);
}

TEST_F(EncodingRun, ProgressLinesAndPercentages) {
  std::string high = unmatchable_high_bytes(4096);
  Built built = build_image(std::string(4096, 'a') + "\xAA" + std::string(4095, '\xAB'));
  // 4096 x 'a': 1 + 409 back-references of 10 + ... ; the exact size comes from the tokens.
  Decoded decoded = decode_database(built.database);
  std::uint32_t offset = 0, size0 = 0, size1 = 0;
  formats::pdb_image_record_entry(built.database, 1, &offset, &size0);
  formats::pdb_image_record_entry(built.database, 2, &offset, &size1);
  // Progress lines count text records from 0, while the database holds them from record 1. The
  // percentage is the compressed size over 4096, rounded down.
  EXPECT_EQ(built.progress, "Writing record 0 4096 bytes (" + std::to_string(size0 * 100 / 4096) +
                                "%)\nWriting record 1 4096 bytes (" +
                                std::to_string(size1 * 100 / 4096) + "%)\n");
  // Escaped high bytes cost more than they hold.
  Built all_high = build_image(high);
  // Each group of up to 8 high bytes needs a count byte in front, so 4096 bytes become 4608, which
  // is 112.5% and prints as 112.
  EXPECT_EQ(all_high.progress, "Writing record 0 4096 bytes (112%)\n");
}

TEST_F(EncodingRun, LockTagLeadsTheTextAndTheRestIsScrambled) {
  std::string tag = "<LOCK=1A2BUZZZ>";
  Decoded empty = decode_database(build_image("", tag, LockMode::every_time).database);
  EXPECT_EQ(empty.text, tag);
  EXPECT_EQ(empty.piece_sizes, std::vector<std::size_t>{15});

  // The length 5 is given because the literal starts with NULs. Of the 5005 source bytes only the
  // second NUL is dropped, and the 15-byte unscrambled tag makes 5019, cut into 4096 and 923. The
  // tag therefore takes up room in the first piece.
  std::string source = std::string("\0\0abc", 5) + prose(5000, 7);
  Built built = build_image(source, tag, LockMode::once);
  Decoded decoded = decode_database(built.database);
  std::string expected = tag + std::string(1, '\0');  // the first byte stays as read, even a NUL
  for (char c : source.substr(1)) {
    if (c != '\0')
      expected += static_cast<char>(textpress::scramble_byte(static_cast<unsigned char>(c)));
  }
  EXPECT_EQ(decoded.text, expected);
  EXPECT_EQ(decoded.text_length, expected.size());
  EXPECT_EQ(decoded.piece_sizes, (std::vector<std::size_t>{4096, expected.size() - 4096}));
}

TEST_F(EncodingRun, LargeProseRoundTripsAndBuildsTheSameTwice) {
  std::string source = prose(3 << 20, 8);
  Built first = build_image(source), second = build_image(source);
  EXPECT_EQ(first.database, second.database);
  Decoded decoded = decode_database(first.database);
  EXPECT_EQ(decoded.text, source);
  // 3 MiB is exactly 768 pieces of 4096, with no short last one.
  EXPECT_EQ(decoded.text_records, 768);
  // Records are compressed on several cores: each is still what one call makes
  // of its piece alone.
  unsigned char tokens[textpress::token_buffer_size];
  for (int i = 1; i <= 768; ++i) {
    std::uint32_t offset = 0, size = 0;
    ASSERT_EQ(formats::pdb_image_record_entry(first.database, i, &offset, &size), 0);
    std::string piece = source.substr((i - 1) * 4096, 4096);
    std::size_t length = textpress::compress_record(
        tokens, reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
    ASSERT_EQ(first.database.substr(offset, size),
              std::string(reinterpret_cast<char*>(tokens), length))
        << "record " << i;
  }
}

// Each limit stops the run at a different allocation. Record 0's entry brings the image to 88
// bytes, so 87 is one short, and 88 + 15 is one short of its 16-byte contents. The third text
// record adds an 8-byte entry and then its data: full - size - 8 leaves no room for the entry, and
// full - 1 lacks the last data byte.
TEST_F(EncodingRun, ImageOutOfMemoryMessages) {
  std::string source = prose(9000, 9);
  Built whole = build_image(source);
  std::size_t full = whole.database.size();
  std::uint32_t offset = 0, size = 0;
  formats::pdb_image_record_entry(whole.database, 3, &offset, &size);  // the last text record
  struct Case {
    std::size_t limit;
    std::string message, progress;
  };
  for (const Case& c : std::vector<Case>{
           {87, "ERROR: Can't allocate work buffer for doc header record\n", ""},
           {88 + 15, "ERROR: Can't allocate work buffer for doc header\n", ""},
           {full - size - 8, "ERROR: Can't allocate work buffer for doc data record\n",
            "Writing record 0 4096 bytes"},
           {full - 1, "ERROR: Can't allocate work buffer for record data\n",
            "Writing record 0 4096 bytes"},
       }) {
    Built built = build_image(source, "", LockMode::none, c.limit);
    EXPECT_EQ(built.status, textpress::status_fatal) << c.limit;
    EXPECT_TRUE(built.progress.ends_with(c.message)) << built.progress;
    EXPECT_TRUE(built.progress.starts_with(c.progress)) << built.progress;
    EXPECT_EQ(built.report, "");
  }
  // The limit is inclusive: an image of exactly that size still builds, byte for byte the same.
  EXPECT_EQ(build_image(source, "", LockMode::none, full).database, whole.database);
}

}  // namespace
