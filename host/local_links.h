// Links of pages read from this computer. The page clipper makes a web address of every
// link it records: it puts "http://" before a local page's path and joins relative links
// to that, so "/home/ann/pages/a.html" linking "b.html" gives "http:///home/ann/pages/b.html"
// and "pages/a.html" gives "http://pages/b.html". The host maps such addresses back to the
// local files they stand for, as file: addresses, read under the local-read rules, and
// only inside the folders of the local pages themselves.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The file: address (or, for a page named by a relative path, the path) that `address`
// stands for when it is a link the page clipper recorded on one of `local_pages` (the
// local sources the task has read); nothing when it is a real web address.
std::optional<std::string> local_link(std::string_view address,
                                      const std::vector<std::string>& local_pages);

// Whether the local source `source` lies in the folder of one of `local_pages` (or a
// folder below it), once ".." parts and symbolic links are resolved: a local page's links
// may not reach the rest of the computer.
bool inside_local_folders(std::string_view source, const std::vector<std::string>& local_pages);

}  // namespace host
