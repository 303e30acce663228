// URL splitting, dotted addresses and the request texts.
#include "net/http/url.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/http/request.h"

namespace http {
namespace {

// Checks how URLs are split, which hosts count as dotted addresses, which URLs are refused with
// which message, and the exact request texts with their length limits. Most tests walk a table of
// cases and print the failing input. The URLs given to http_parse_url have a dotted host or are
// refused before the lookup, so no test depends on a name server.
struct SplitCase {
  const char* url;
  const char* host;
  int port;
  const char* path;
};

TEST(SplitUrl, SchemePortAndPathRules) {
  const SplitCase cases[] = {
      {"http://example.org/a/b?q=1", "example.org", 80, "/a/b?q=1"},
      {"HTTP://example.org/x", "example.org", 80, "/x"},
      {"HtTp://example.org", "example.org", 80, "/"},
      {"example.org/index.html", "example.org", 80, "/index.html"},
      {"http://example.org:8080", "example.org", 8080, "/"},
      {"http://example.org:8080/p", "example.org", 8080, "/p"},
      {"http://example.org:/p", "example.org", 0, "/p"},
      {"http://example.org: +81x/p", "example.org", 81, "/p"},
      {"http://example.org:abc", "example.org", 0, "/"},
      {"ftp://example.org/p", "ftp", 0, "//example.org/p"},
      {"http://", "", 80, "/"},
  };
  for (const SplitCase& c : cases) {
    UrlParts parts = split_url(c.url);
    EXPECT_EQ(parts.host, c.host) << c.url;
    EXPECT_EQ(parts.port, c.port) << c.url;
    EXPECT_EQ(parts.path, c.path) << c.url;
  }
}

TEST(DottedAddress, FourNumbersOfAtMost255) {
  using Bytes = std::array<std::uint8_t, 4>;
  // `address` is what the array must hold afterwards; it stays all zero unless the result is yes.
  struct Case {
    const char* host;
    DottedHost result;
    Bytes address;
  };
  for (const Case& c : std::vector<Case>{
           {"1.2.3.4.example", DottedHost::no, {}},
           {"127.0.0.1.example.invalid", DottedHost::no, {}},
           {"127.0.0.1x", DottedHost::no, {}},
           {"255.0.0.255", DottedHost::yes, {255, 0, 0, 255}},
           {"999.1.1.1", DottedHost::out_of_range, {}},
           {"10.300.1.4", DottedHost::out_of_range, {}},
           {"10.1.-1.4", DottedHost::out_of_range, {}},
           {"99999999999999999999.0.0.1", DottedHost::out_of_range, {}},
           {"1.2.3", DottedHost::no, {}},
           {"www.example.org", DottedHost::no, {}},
           {"1.2..4", DottedHost::no, {}},
           {"", DottedHost::no, {}},
       }) {
    Bytes address{};
    EXPECT_EQ(dotted_address(c.host, address), c.result) << c.host;
    EXPECT_EQ(address, c.address) << c.host;
  }
}

TEST(ParseUrl, UnsafeUrlsAreRefusedBeforeAnyLookup) {
  struct Case {
    std::string url, message;
  };
  for (const Case& c : std::vector<Case>{
           {"http://127.0.0.1:8080/a\nX-Injected: 1",
            "Bad URL: it holds a blank or a control character.\n"},
           {"http://127.0.0.1/a b", "Bad URL: it holds a blank or a control character.\n"},
           {"http://127.0.0.1/a\r", "Bad URL: it holds a blank or a control character.\n"},
           {std::string("http://127.0.0.1/a\x7F"),
            "Bad URL: it holds a blank or a control character.\n"},
           {"http://999.1.1.1/", "Bad URL: address 999.1.1.1 has a number outside 0-255.\n"},
           {"http://127.0.0.1:65536/", "Bad URL: port 65536 is outside 1-65535.\n"},
           {"http://127.0.0.1:0/", "Bad URL: port 0 is outside 1-65535.\n"},
           {"http://127.0.0.1:/", "Bad URL: port 0 is outside 1-65535.\n"},
           {"http://127.0.0.1:-80/", "Bad URL: port -80 is outside 1-65535.\n"},
       }) {
    Target target;
    char text[256] = {};
    // Messages are captured in `text`, which must have room for the longest one and its
    // terminator.
    std::FILE* err = fmemopen(text, sizeof text, "w");
    EXPECT_EQ(http_parse_url(c.url, target, err), 5) << c.url;
    // Closing flushes the stream into `text`; comparing before that could see an empty buffer.
    std::fclose(err);
    EXPECT_EQ(std::string(text), c.message) << c.url;
  }
  Target target;
  // The two ends of the accepted port range, next to the refused 0 and 65536 above.
  EXPECT_EQ(http_parse_url("http://127.0.0.1:65535/", target, stderr), 0);
  EXPECT_EQ(http_parse_url("http://127.0.0.1:1/", target, stderr), 0);
}

TEST(ParseUrl, DottedHostNeedsNoLookupAndLongHostsAreRefused) {
  Target target;
  char text[256] = {};
  std::FILE* err = fmemopen(text, sizeof text, "w");
  // Success prints nothing, so the text compared at the end comes from the refused host alone.
  EXPECT_EQ(http_parse_url("http://192.0.2.7:81/x", target, err), 0);
  EXPECT_EQ(target.address, (std::array<std::uint8_t, 4>{192, 0, 2, 7}));
  std::string host63(63, 'h'), host64(64, 'h');
  // Without a scheme the host starts at the first character and ends at '/', which makes it 64
  // characters, one over the limit.
  EXPECT_EQ(http_parse_url(host64 + "/x", target, err), 5);
  std::fclose(err);
  EXPECT_EQ(std::string(text), "Host name longer than 63 characters: " + host64 + "\n");
}

TEST(Requests, TextsAndBufferLimits) {
  Target target;
  target.host = "example.org";
  target.port = 8080;
  target.path = "/a?b";
  const std::string agent = "User-Agent: Mozilla/4.0 (compatible; MSIE 5.0; Windows 98)\r\n";
  EXPECT_EQ(get_request(target, std::nullopt),
            "GET /a?b HTTP/1.0\r\nHost: example.org\r\n" + agent + "\r\n");
  // Position 0 is not the same as no position: it still produces a Range line.
  EXPECT_EQ(get_request(target, 0L),
            "GET /a?b HTTP/1.0\r\nHost: example.org\r\n" + agent + "Range: bytes=0-\r\n\r\n");
  EXPECT_EQ(head_request(target), "HEAD /a?b HTTP/1.0\r\nHost: example.org\r\n" + agent + "\r\n");

  // The longest texts that fit leave room for the terminator: 1023 and 511 characters.
  target.path = "/";
  // The length of everything but the path, as "/" counts for one character. For GET that is 96, so
  // a path of 927 characters reaches 1023.
  std::size_t fixed_get = get_request(target, std::nullopt)->size() - 1;
  std::size_t fixed_head = head_request(target)->size() - 1;
  target.path = std::string(1023 - fixed_get, 'p');
  EXPECT_EQ(get_request(target, std::nullopt)->size(), 1023u);
  // One more character makes 1024, which leaves no room for the terminator, so there is no request
  // at all.
  target.path += "p";
  EXPECT_FALSE(get_request(target, std::nullopt));
  target.path = std::string(511 - fixed_head, 'p');
  EXPECT_EQ(head_request(target)->size(), 511u);
  target.path += "p";
  EXPECT_FALSE(head_request(target));
}

}  // namespace
}  // namespace http
