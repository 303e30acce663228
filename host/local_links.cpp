// Mapping the page clipper's addresses for links of local pages back to file: addresses.
#include "host/local_links.h"

#include <filesystem>

#include "host/fetcher.h"
#include "platform/ascii.h"

namespace host {
namespace {

// The base the page clipper joins a page's relative links to: the source with "http://"
// before it, cut at its last "/" from the eighth character on.
std::string link_base(std::string_view source) {
  std::string base = platform::starts_with_ignoring_ascii_case(source, "http:")
                         ? std::string(source)
                         : "http://" + std::string(source);
  std::size_t slash = base.rfind('/');
  if (slash != std::string::npos && slash >= 7) base.resize(slash);
  return base;
}

bool is_relative_path(std::string_view source) {
  return !source.empty() && source[0] != '/' &&
         !platform::starts_with_ignoring_ascii_case(source, "file:");
}

// The path with ".." and links resolved as far as it exists; empty when it cannot be.
std::filesystem::path resolved(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return {};
  std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  return error ? std::filesystem::path() : canonical;
}

bool is_within(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto part = path.begin();
  for (const auto& folder_part : folder) {
    if (folder_part.empty()) continue;  // the empty last part of "/a/b/"
    if (part == path.end() || *part != folder_part) return false;
    ++part;
  }
  return true;
}

}  // namespace

bool inside_local_folders(std::string_view source, const std::vector<std::string>& local_pages) {
  std::optional<std::string> path = local_path(source);
  if (!path) return false;
  std::filesystem::path target = resolved(*path);
  if (target.empty()) return false;
  for (const std::string& page : local_pages) {
    std::optional<std::string> page_path = local_path(page);
    if (!page_path) continue;
    std::filesystem::path folder = resolved(std::filesystem::path(*page_path).parent_path());
    if (!folder.empty() && is_within(target, folder)) return true;
  }
  return false;
}

std::optional<std::string> local_link(std::string_view address,
                                      const std::vector<std::string>& local_pages) {
  if (local_pages.empty()) return std::nullopt;
  // An empty host is never a web address: the link of a page named by an absolute path.
  if (platform::starts_with_ignoring_ascii_case(address, "http:///"))
    return "file://" + std::string(address.substr(7));
  // A page named by a file: address.
  if (platform::starts_with_ignoring_ascii_case(address, "http://file:"))
    return std::string(address.substr(7));
  // A page named by a relative path: its link stands beside it.
  for (const std::string& page : local_pages) {
    if (!is_relative_path(page)) continue;
    std::string base = link_base(page) + "/";
    if (address.size() <= base.size() || address.substr(0, base.size()) != base) continue;
    std::size_t slash = page.rfind('/');
    std::string folder = slash == std::string::npos ? "" : page.substr(0, slash + 1);
    return "file:" + folder + std::string(address.substr(base.size()));
  }
  return std::nullopt;
}

}  // namespace host
