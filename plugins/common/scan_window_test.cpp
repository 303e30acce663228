// Scan window and the stream helpers: positioning, counts, case, window sizes, 0xFF bytes.
#include "plugins/common/scan_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "plugins/common/test_streams.h"

namespace plugin {
namespace {

using testing::rest_of;
using testing::Stream;
using testing::stream_of;

// One search: the stream holds `data` and stands at `start`; afterwards both the result and the
// stream position are checked, since callers read on from there.
struct FindCase {
  const char* name;
  std::string data;
  long start;
  const char* marker;  // null: no marker; "=" + n: n copies of "q"
  int count;
  bool at_start;
  int window;
  int result;
  long position;  // stream position afterwards
};

TEST(FindOccurrence, PositionsAndResults) {
  // 304 bytes with "END!" at 300 to 303, so a match on "end" leaves the stream at 303 and one on
  // "!" at 304. By then the 200-slot window is only partly filled.
  const std::string tail = std::string(300, 'x') + "END!";
  // In the first case "<title" begins at 2 and is 6 long, so the stream ends at 8, before the ">".
  // In "count 3 of two" the search starts at 1 and sees just the "<p>" at 4, so the stream returns
  // to 1.
  const FindCase cases[] = {
      {"first, after marker", "ab<TITLE>cd", 0, "<title", 1, false, 200, 0, 8},
      {"at start flag", "ab<TITLE>cd", 0, "<title", 1, true, 200, 0, 2},
      {"second occurrence", "<p>a<P>b<p>", 0, "<p>", 2, false, 200, 0, 7},
      {"count 0 means first", "x<p>", 0, "<P>", 0, false, 200, 0, 4},
      {"count 3 of two", "<p>a<p>b", 1, "<p>", 3, false, 200, -1, 1},
      {"absent", "hello", 2, "zz", 1, false, 200, -1, 2},
      {"null marker", "hello", 1, nullptr, 1, false, 200, -1, 1},
      {"empty marker", "hello", 1, "", 1, false, 200, -1, 1},
      {"within last window of data", tail, 0, "end", 1, false, 200, 0, 303},
      {"marker is the last byte", tail, 0, "!", 1, false, 200, 0, 304},
      {"from current position", "<p>a<p>b", 1, "<p>", 1, true, 200, 0, 4},
      {"0xFF is ordinary",
       "a\xff\xff"
       "b",
       0,
       "\xff"
       "b",
       1, false, 200, 0, 4},
      {"marker longer than window", std::string(250, 'q'), 0, "=201", 1, false, 200, -1, 0},
      {"marker as long as window", std::string(250, 'q'), 0, "=200", 1, false, 200, 0, 200},
      {"33 characters in window 32", std::string(40, 'q'), 0, "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq",
       1, false, 32, -1, 0},
      {"32 characters in window 32", std::string(40, 'q'), 0, "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq", 1,
       false, 32, 0, 32},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string marker = c.marker ? c.marker : "";
    // "=201" becomes 201 copies of "q", one more than the window holds, and can never match;
    // "=200" just fits.
    if (marker.size() > 1 && marker[0] == '=')
      marker = std::string(std::stoul(marker.substr(1)), 'q');
    Stream stream = stream_of(c.data, c.start);
    // `marker` is empty for a null and for an empty marker alike, so c.marker decides which of the
    // two is passed.
    EXPECT_EQ(find_occurrence(stream.get(), c.marker ? marker.c_str() : nullptr, c.count,
                              c.at_start, c.window),
              c.result);
    EXPECT_EQ(std::ftell(stream.get()), c.position);
  }
}

TEST(FindOccurrence, MarkerAcrossReadBlocks) {
  // The window refills in blocks; a marker straddling a block edge is still found.
  for (std::size_t before : {65530u, 65536u, 131071u}) {
    std::string data = std::string(before, 'a') + "<Marker>" + "tail";
    Stream stream = stream_of(data);
    // An ASSERT, because the rest of the stream says nothing useful when the marker was not found.
    ASSERT_EQ(find_occurrence(stream.get(), "<MARKER>", 1, false), 0);
    EXPECT_EQ(rest_of(stream.get()), "tail");
  }
}

// Table order beats data order: in the first case "<two>" comes earlier in the data, yet "<one>"
// wins. In the second, the search for "<one>" starts at 1 and misses it; it is not tried again
// from the beginning, while "<two>" is searched from there.
TEST(FindFirstListed, TriesPairsInOrder) {
  const char* table[] = {"<one>", "end one", "<two>", "end two", nullptr};
  struct Case {
    const char* name;
    std::string data;
    long start;
    const char* value;
    std::string rest;
  } cases[] = {
      {"first marker after position", "<two>a<one>b", 0, "end one", "b"},
      {"first marker only before position; second from start", "<one><two>x", 1, "end two", "x"},
      {"none", "nothing here", 3, nullptr, "nothing here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stream stream = stream_of(c.data, c.start);
    const char* value = find_first_listed(stream.get(), table);
    // EXPECT_STREQ accepts two null pointers as equal, which the "none" case needs.
    EXPECT_STREQ(value, c.value);
    EXPECT_EQ(rest_of(stream.get()), c.rest);
  }
  // A null table is treated as an empty one.
  Stream stream = stream_of("abc", 2);
  EXPECT_EQ(find_first_listed(stream.get(), nullptr), nullptr);
}

// The 0xFF case shows that this byte stops the skipping like any other character and is not taken
// for the end of the data. Blanks alone and an empty stream both give -1 with nothing left to
// read.
TEST(SkipBlanks, StopsAtFirstOtherCharacter) {
  struct Case {
    std::string data;
    int result;
    std::string rest;
  } cases[] = {
      {" \t\r\n  word", 0, "word"}, {"word", 0, "word"}, {"\xff", 0, "\xff"},
      {"   \r\n\t ", -1, ""},       {"", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Stream stream = stream_of(c.data);
    EXPECT_EQ(skip_blanks(stream.get()), c.result);
    EXPECT_EQ(rest_of(stream.get()), c.rest);
  }
}

TEST(ScanWindow, SlotsSlideAndEndMark) {
  Stream stream = stream_of("abcdef");
  ScanWindow window(stream.get(), 4);
  EXPECT_EQ(window.text(), "abcd");
  // The "e" is already buffered, but slot 4 lies outside a window of 4.
  EXPECT_EQ(window.at(4), end_mark);  // beyond the window
  window.slide(3);
  EXPECT_EQ(window.text(), "def");
  EXPECT_EQ(window.at(3), end_mark);
  EXPECT_EQ(window.filled(), 3);
  // Only 3 characters are left, so the slide stops at the end of the data.
  window.slide(5);
  EXPECT_TRUE(window.at_end());
  EXPECT_EQ(window.at(0), end_mark);
}

TEST(ScanWindow, ReplaceFrontSplicesAndKeepsPositions) {
  struct Case {
    const char* name;
    int pattern;
    const char* replacement;
    std::string window_after;
    std::string rest_after_two;  // stream read from two characters past the window start
  } cases[] = {
      {"longer pushes characters back", 2, "WXYZ", "WXYZcd", "YZcdefgh"},
      {"shorter pulls characters in", 3, "Q", "Qdefgh", "efgh"},
      {"same length", 2, "<>", "<>cdef", "cdefgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stream stream = stream_of("abcdefgh");
    // Six slots over eight characters leave "gh" buffered outside the window, so a replacement
    // that changes the length has characters to push out or pull in.
    ScanWindow window(stream.get(), 6);
    window.replace_front(c.pattern, c.replacement);
    EXPECT_EQ(window.text(), c.window_after);
    window.slide(2);
    // Just the first four are compared, because the window may show fewer characters than are
    // left; the loop below checks the whole rest.
    EXPECT_EQ(window.text().substr(0, 4), c.rest_after_two.substr(0, 4));
    std::string all;
    // Reading to the end one slot at a time shows that the splice neither lost nor doubled a byte
    // behind the replacement.
    while (!window.at_end()) {
      all += static_cast<char>(window.at(0));
      window.slide(1);
    }
    EXPECT_EQ(all, c.rest_after_two);
  }
}

TEST(ScanWindow, PositionStreamAfterMarkerNearEnd) {
  Stream stream = stream_of("0123456789");
  ScanWindow window(stream.get(), 200);
  // Leaves "789" in the window at offset 7, so position 2 means 7 + 2 = 9. The window has already
  // read the stream to its end, so this has to seek back.
  window.slide(7);
  window.position_stream(2);
  EXPECT_EQ(std::ftell(stream.get()), 9);
  EXPECT_EQ(rest_of(stream.get()), "9");
}

}  // namespace
}  // namespace plugin
