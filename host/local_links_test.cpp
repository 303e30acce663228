// Which addresses of the page clipper stand for links of local pages, and what they mean.
#include "host/local_links.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(LocalLinks, ClipperAddressesOfLocalLinksBecomeFileAddresses) {
  struct Case {
    const char* address;
    std::vector<std::string> local_pages;
    std::optional<std::string> local;
  };
  const Case cases[] = {
      // A page named by an absolute path, or a file: address: the empty host tells.
      {"http:///home/ann/site/b.html", {"/home/ann/site/a.html"}, "file:///home/ann/site/b.html"},
      {"http:///home/ann/x%20y.html", {"/home/ann/site/a.html"}, "file:///home/ann/x%20y.html"},
      {"http://file:///home/ann/site/b.html",
       {"file:///home/ann/site/a.html"},
       "file:///home/ann/site/b.html"},
      // A relative path: the clipper took its first folder for a host.
      {"http://site/b.html", {"site/a.html"}, "file:site/b.html"},
      {"http://site/sub/c.html", {"site/a.html"}, "file:site/sub/c.html"},
      {"http://a.html/b.html", {"a.html"}, "file:b.html"},
      {"http://site/deep/b.html", {"site/deep/a.html"}, "file:site/deep/b.html"},
      // Web addresses stay web addresses.
      {"http://example.com/b.html", {"site/a.html"}, std::nullopt},
      {"http://sites/b.html", {"site/a.html"}, std::nullopt},
      {"http://site", {"site/a.html"}, std::nullopt},
      // With no local page read, nothing is mapped at all.
      {"http:///etc/passwd.htm", {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(local_link(c.address, c.local_pages), c.local) << c.address;
}

}  // namespace
}  // namespace host
