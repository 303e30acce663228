// The header block walk on chunks cut at awkward places.
#include "net/http/header_reader.h"

#include <gtest/gtest.h>

namespace http {
namespace {

// Drives HeaderScanner with prepared byte sequences, without a socket, and compares the final
// step, the offsets and the exact text printed. Each test calls walk, which gives a fresh scanner
// a memory stream for its messages, feeds it the chunks in order and packs the findings into a
// Walk. Whether the stream counts as a terminal is passed in, so the results do not depend on
// where the tests run.
struct Walk {
  HeaderScanner::Step step = HeaderScanner::Step::more;
  std::size_t body_start = 0;
  std::size_t chunk_index = 0;
  long expected_length = 0;
  std::string messages;
};

Walk walk(const std::vector<std::string>& chunks, bool resuming, bool terminal = false) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* err = open_memstream(&text, &size);
  HeaderScanner scanner(resuming, err, terminal);
  Walk result;
  // On an early stop chunk_index stays at the chunk that ended the walk; otherwise it reaches
  // chunks.size().
  for (; result.chunk_index < chunks.size(); ++result.chunk_index) {
    result.step = scanner.scan(chunks[result.chunk_index], result.body_start);
    if (result.step != HeaderScanner::Step::more) break;
  }
  result.expected_length = scanner.expected_length();
  // The stream must be closed before text and size are read, since open_memstream brings them up
  // to date on a flush or close. The buffer then belongs to this function, which frees it.
  std::fclose(err);
  result.messages.assign(text, size);
  std::free(text);
  return result;
}

TEST(HeaderScanner, LinesSplitAcrossChunksAndLfOnly) {
  // The fourth chunk's LF ends the length line and its CR is skipped; the LF at offset 0 of the
  // fifth chunk then meets an empty line, hence index 4 and body_start 1.
  Walk w = walk({"HTTP/1.0 2", "00 OK\nContent-Len", "gth:\t 12\r", "\n\r", "\nbody"}, false);
  EXPECT_EQ(w.step, HeaderScanner::Step::body);
  EXPECT_EQ(w.chunk_index, 4u);
  EXPECT_EQ(w.body_start, 1u);
  EXPECT_EQ(w.expected_length, 12);
  EXPECT_EQ(w.messages, "[HTTP/1.0 200 OK]\n[Content-Length:\t 12]\n");
}

TEST(HeaderScanner, StatusRules) {
  struct Case {
    const char* status_line;
    bool resuming;
    HeaderScanner::Step step;
    const char* message;
  } cases[] = {
      {"HTTP/1.1 200 OK", false, HeaderScanner::Step::body, ""},
      // a part where the whole was asked for is no success
      {"HTTP/1.1 206 Partial", false, HeaderScanner::Step::abort,
       "Server sent part of the file where the whole was asked for.  Aborting.\n"},
      {"HTTP/1.1 206 Partial", true, HeaderScanner::Step::body, ""},
      {"HTTP/1.1 200 OK", true, HeaderScanner::Step::abort,
       "Server does not honor byteranges.  Aborting.\n"},
      {"HTTP/1.1 404 Not Found", false, HeaderScanner::Step::abort, "Aborting.\n"},
      {"HTTP/1.1 \t404", false, HeaderScanner::Step::abort, "Aborting.\n"},
      {"HTTP/1.1404", false, HeaderScanner::Step::body, ""},  // the minor number takes all digits
      {"HTTP/1.1 abc", false, HeaderScanner::Step::body, ""},
      {"http/1.1 404", false, HeaderScanner::Step::body, ""},
  };
  for (const Case& c : cases) {
    // The status line is the whole block here. Lines that do not match still end in Step::body,
    // because the scanner leaves a missing status to read_headers.
    Walk w = walk({std::string(c.status_line) + "\r\n\r\n"}, c.resuming);
    EXPECT_EQ(w.step, c.step) << c.status_line;
    EXPECT_EQ(w.messages, "[" + std::string(c.status_line) + "]\n" + c.message) << c.status_line;
  }
}

TEST(HeaderScanner, EveryStatusLineIsExaminedAndLastLengthWins) {
  // The length goes from 5 to 7, then the 500 in the fourth line aborts before the empty line is
  // reached. The last length stays readable after the abort.
  Walk w =
      walk({"HTTP/1.1 200 OK\nContent-Length: 5\ncontent-length:7\nHTTP/1.0 500 x\n\n"}, false);
  EXPECT_EQ(w.step, HeaderScanner::Step::abort);
  EXPECT_EQ(w.expected_length, 7);
}

// Two Content-Range lines leave it open where a resumed body starts.
TEST(HeaderScanner, ASecondContentRangeAborts) {
  // A line is printed before it is examined, so the refused second range still shows up in the
  // messages.
  Walk w = walk({"HTTP/1.1 206 Partial\nContent-Range: bytes 0-9/20\n"
                 "Content-Range: bytes 10-19/20\n\n"},
                true);
  EXPECT_EQ(w.step, HeaderScanner::Step::abort);
  EXPECT_EQ(
      w.messages,
      "[HTTP/1.1 206 Partial]\n[Content-Range: bytes 0-9/20]\n[Content-Range: bytes 10-19/20]\n"
      "Server sent more than one Content-Range: header.  Aborting.\n");
}

// On a terminal a header line's control bytes are shown escaped, so that no escape
// sequence of a server reaches it; to a file they go as they came.
TEST(HeaderScanner, ControlBytesAreEscapedOnATerminal) {
  // Covers 1B, 07 and 7F, which are escaped, and a tab, which goes through as it is even on a
  // terminal.
  const std::string block = "HTTP/1.1 200 OK\nX-Title: \x1B]0;owned\x07\x1B[2J\x7F\tend\n\n";
  EXPECT_EQ(walk({block}, false, true).messages,
            "[HTTP/1.1 200 OK]\n[X-Title: \\x1B]0;owned\\x07\\x1B[2J\\x7F\tend]\n");
  EXPECT_EQ(walk({block}, false, false).messages,
            "[HTTP/1.1 200 OK]\n[X-Title: \x1B]0;owned\x07\x1B[2J\x7F\tend]\n");
}

TEST(HeaderScanner, LineIsShownUpToItsFirstNulByte) {
  using namespace std::string_literals;
  // The NUL and what follows it still count towards the 256 characters of the line.
  const std::string shown = "X-B: " + std::string(245, 'b');
  // The 250 characters of `shown`, the NUL and five of the c's make 256; the other 15 are dropped,
  // which brings the message about a long line.
  const std::string long_line = shown + "\0"s + std::string(20, 'c');
  // The s suffix keeps the NUL bytes; a plain literal turned into a string would stop at the first
  // one.
  Walk w = walk({"HTTP/1.0 200 OK\0junk\nX-A: b\0\0c\n"s + long_line + "\n\nbody"}, false);
  EXPECT_EQ(w.step, HeaderScanner::Step::body);
  EXPECT_EQ(w.messages,
            "[HTTP/1.0 200 OK]\n[X-A: b]\n"
            "Error: Server sent line longer than 256 characters!  Ignoring extra.\n[" +
                shown + "]\n");
}

TEST(HeaderScanner, LongLinesKeep256Characters) {
  // The first line has 3 + 253 = 256 characters and draws no message. The second, split 100 and
  // 200 over two chunks, loses 44 and draws just one, printed ahead of the line because it comes
  // at character 257.
  std::string exact(256, 'a'), longer(300, 'b');
  Walk w = walk(
      {"X: " + exact.substr(3) + "\n" + longer.substr(0, 100), longer.substr(100) + "\n\n"}, false);
  EXPECT_EQ(w.step, HeaderScanner::Step::body);
  EXPECT_EQ(w.messages,
            "[X: " + exact.substr(3) + "]\n" +
                "Error: Server sent line longer than 256 characters!  Ignoring extra.\n[" +
                longer.substr(0, 256) + "]\n");
}

}  // namespace
}  // namespace http
