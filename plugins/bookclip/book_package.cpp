// Reading a book's structure: META-INF/container.xml names the package document, whose
// metadata, manifest and spine say what the book holds and in which order; the table of
// contents comes from the navigation document or the NCX. META-INF/encryption.xml is read
// first, so that an encrypted document is reported as such and never parsed.
#include "plugins/bookclip/book_package.h"

#include <map>
#include <set>

#include "plugins/bookclip/xml_tree.h"

namespace bookclip {
namespace {

constexpr std::string_view container_entry = "META-INF/container.xml";
constexpr std::string_view encryption_entry = "META-INF/encryption.xml";
constexpr std::string_view ncx_media_type = "application/x-dtbncx+xml";

struct ManifestItem {
  std::string href;   // as the manifest gives it
  std::string entry;  // empty when the address leaves the book
  std::string media_type;
  std::string properties;
};

struct PackageReader {
  BookArchive& archive;
  Book& book;
  BookReading result;
  std::set<std::string> encrypted;               // entries META-INF/encryption.xml names
  std::map<std::string, ManifestItem> manifest;  // by id
  std::string package_entry;

  bool fail(BookFault fault, std::string problem) {
    result.fault = fault;
    result.problem = std::move(problem);
    return false;
  }

  // The entry parsed as XML; false with the book's fault set when it cannot be.
  bool parse(const std::string& entry, std::string_view what, bool html_fallback,
             XmlDocument& document) {
    if (encrypted.count(entry)) return fail(BookFault::encrypted, "");
    std::string bytes, problem;
    if (!archive.read(entry, bytes, problem))
      return fail(BookFault::not_a_book,
                  "has " + std::string(what) + " that cannot be read: " + problem);
    document = parse_xml(bytes, html_fallback, problem);
    if (!document)
      return fail(BookFault::not_a_book, "has " + std::string(what) + " \"" + entry +
                                             "\" that cannot be read: " + problem);
    return true;
  }
};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decoded(std::string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int high = i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
    int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
    if (text[i] == '%' && high >= 0 && low >= 0) {
      result += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      result += text[i];
    }
  }
  return result;
}

// A scheme ("http:", "mailto:") before any "/" makes the address one outside the book.
bool has_scheme(std::string_view href) {
  std::size_t colon = href.find(':');
  return colon != std::string_view::npos && href.find('/') > colon;
}

void read_encryption(PackageReader& reader) {
  if (!reader.archive.has(encryption_entry)) return;
  XmlDocument document;
  // An unreadable list of encrypted entries says nothing: the documents are read as they are.
  if (!reader.parse(std::string(encryption_entry), "", false, document)) {
    reader.result = {};
    return;
  }
  auto collect = [&](xmlNode* node) {
    std::string entry, fragment;
    if (resolve_address("", attribute(node, "URI"), entry, fragment))
      reader.encrypted.insert(entry);
    return false;
  };
  find_element(root_element(document), "CipherReference", collect);
}

bool find_package_entry(PackageReader& reader) {
  if (!reader.archive.has(container_entry))
    return reader.fail(BookFault::not_a_book,
                       "has no META-INF/container.xml, so it is no EPUB book");
  XmlDocument container;
  if (!reader.parse(std::string(container_entry), "a container", false, container)) return false;
  std::string full_path;
  find_element(root_element(container), "rootfile", [&](xmlNode* node) {
    full_path = attribute(node, "full-path");
    return !full_path.empty();
  });
  std::string fragment;
  if (full_path.empty() || !resolve_address("", full_path, reader.package_entry, fragment))
    return reader.fail(BookFault::not_a_book,
                       "names no package document in META-INF/container.xml");
  if (!reader.archive.has(reader.package_entry))
    return reader.fail(BookFault::not_a_book,
                       "lacks its package document \"" + reader.package_entry + "\"");
  return true;
}

void read_metadata(PackageReader& reader, xmlNode* package) {
  xmlNode* metadata = first_child_named(package, "metadata");
  std::string authors;
  for (xmlNode* creator : children_named(metadata, "creator")) {
    std::string name = text_of(creator);
    if (name.empty()) continue;
    if (!authors.empty()) authors += ", ";
    authors += name;
  }
  reader.book.title = text_of(first_child_named(metadata, "title"));
  reader.book.author = authors;
  reader.book.language = text_of(first_child_named(metadata, "language"));
}

void read_manifest(PackageReader& reader, xmlNode* package) {
  for (xmlNode* item : children_named(first_child_named(package, "manifest"), "item")) {
    ManifestItem read;
    std::string fragment;
    read.href = attribute(item, "href");
    if (!resolve_address(reader.package_entry, read.href, read.entry, fragment)) read.entry.clear();
    read.media_type = attribute(item, "media-type");
    read.properties = attribute(item, "properties");
    reader.manifest.emplace(attribute(item, "id"), std::move(read));
  }
}

bool read_spine(PackageReader& reader, xmlNode* spine) {
  std::vector<SpineItem> linear, nonlinear;
  std::set<std::string> named;
  for (xmlNode* reference : children_named(spine, "itemref")) {
    std::string id = attribute(reference, "idref");
    auto item = reader.manifest.find(id);
    if (item == reader.manifest.end())
      return reader.fail(BookFault::not_a_book,
                         "has a spine naming \"" + id + "\", which its manifest lacks");
    const std::string& entry = item->second.entry;
    if (entry.empty())
      return reader.fail(BookFault::not_a_book, "has a spine naming \"" + item->second.href +
                                                    "\", an address outside the book");
    if (!reader.archive.has(entry))
      return reader.fail(BookFault::not_a_book,
                         "has a spine naming \"" + entry + "\", which the book does not hold");
    if (reader.encrypted.count(entry)) return reader.fail(BookFault::encrypted, "");
    // Some books name a document again for each of its sections (manifest addresses with
    // a "#fragment"); its text comes once, where the spine first names it.
    if (!named.insert(entry).second) continue;
    bool is_linear = attribute(reference, "linear") != "no";
    (is_linear ? linear : nonlinear).push_back({entry, is_linear});
  }
  if (linear.empty() && nonlinear.empty())
    return reader.fail(BookFault::not_a_book, "has an empty spine: there is nothing to read");
  reader.book.spine = std::move(linear);
  reader.book.spine.insert(reader.book.spine.end(), nonlinear.begin(), nonlinear.end());
  return true;
}

// The chapter of a top-level contents entry; false when the address leaves the book.
bool chapter_at(std::string_view table_entry, std::string_view href, std::string title,
                Chapter& chapter) {
  chapter.title = std::move(title);
  return !href.empty() && resolve_address(table_entry, href, chapter.entry, chapter.fragment);
}

void read_navigation(PackageReader& reader, const std::string& entry) {
  XmlDocument document;
  if (!reader.parse(entry, "a navigation document", true, document)) return;
  xmlNode* root = root_element(document);
  xmlNode* nav = find_element(
      root, "nav", [](xmlNode* node) { return has_word(attribute(node, "type"), "toc"); });
  if (!nav) nav = find_element(root, "nav", [](xmlNode*) { return true; });
  if (!nav) return;
  xmlNode* list = find_element(nav->children, "ol", [](xmlNode*) { return true; });
  for (xmlNode* item : children_named(list, "li")) {
    // A heading without a link of its own (a part's title) starts where its first entry does.
    xmlNode* link = first_child_named(item, "a");
    xmlNode* label = link ? link : first_child_named(item, "span");
    if (!link) link = find_element(item->children, "a", [](xmlNode*) { return true; });
    Chapter chapter;
    if (link && chapter_at(entry, attribute(link, "href"), text_of(label ? label : link), chapter))
      reader.book.chapters.push_back(std::move(chapter));
  }
}

void read_ncx(PackageReader& reader, const std::string& entry) {
  XmlDocument document;
  if (!reader.parse(entry, "an NCX", false, document)) return;
  xmlNode* map = first_child_named(root_element(document), "navMap");
  for (xmlNode* point : children_named(map, "navPoint")) {
    xmlNode* label = first_child_named(first_child_named(point, "navLabel"), "text");
    Chapter chapter;
    if (chapter_at(entry, attribute(first_child_named(point, "content"), "src"), text_of(label),
                   chapter))
      reader.book.chapters.push_back(std::move(chapter));
  }
}

// The navigation document when there is one with entries, else the NCX. A faulty table
// only costs the chapters; an encrypted one is reported.
bool read_table_of_contents(PackageReader& reader, const std::string& ncx_id) {
  for (const auto& [id, item] : reader.manifest) {
    if (!has_word(item.properties, "nav") || item.entry.empty() || !reader.archive.has(item.entry))
      continue;
    read_navigation(reader, item.entry);
    break;
  }
  if (reader.result.fault == BookFault::encrypted) return false;
  reader.result = {};
  if (reader.book.chapters.empty()) {
    auto ncx = reader.manifest.find(ncx_id);
    if (ncx == reader.manifest.end())
      for (ncx = reader.manifest.begin(); ncx != reader.manifest.end(); ++ncx)
        if (ncx->second.media_type == ncx_media_type) break;
    if (ncx != reader.manifest.end() && !ncx->second.entry.empty() &&
        reader.archive.has(ncx->second.entry))
      read_ncx(reader, ncx->second.entry);
    if (reader.result.fault == BookFault::encrypted) return false;
    reader.result = {};
  }
  std::set<std::string> in_spine;
  for (const SpineItem& item : reader.book.spine) in_spine.insert(item.entry);
  std::vector<Chapter> kept;
  for (Chapter& chapter : reader.book.chapters)
    if (in_spine.count(chapter.entry)) kept.push_back(std::move(chapter));
  reader.book.chapters = std::move(kept);
  return true;
}

}  // namespace

bool resolve_address(std::string_view base, std::string_view href, std::string& entry,
                     std::string& fragment) {
  std::size_t hash = href.find('#');
  fragment = hash == std::string_view::npos ? "" : percent_decoded(href.substr(hash + 1));
  std::string_view address = href.substr(0, hash);
  if (has_scheme(address) || address.substr(0, 1) == "/") return false;
  std::string path = percent_decoded(address);
  if (path.find('\0') != std::string::npos) return false;
  if (address.empty()) {
    entry = std::string(base);
    return !entry.empty();
  }
  std::size_t slash = base.rfind('/');
  std::string whole =
      (slash == std::string_view::npos ? "" : std::string(base.substr(0, slash + 1))) + path;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    std::string part = whole.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  entry.clear();
  for (const std::string& part : parts) entry += (entry.empty() ? "" : "/") + part;
  return !entry.empty();
}

BookReading read_book(BookArchive& archive, Book& book) {
  PackageReader reader{archive, book, {}, {}, {}, {}};
  read_encryption(reader);
  if (!find_package_entry(reader)) return reader.result;
  XmlDocument package;
  if (!reader.parse(reader.package_entry, "a package document", false, package))
    return reader.result;
  xmlNode* root = root_element(package);
  if (local_name(root) != "package")
    return {BookFault::not_a_book,
            "has no package document: \"" + reader.package_entry + "\" is something else"};
  read_metadata(reader, root);
  read_manifest(reader, root);
  xmlNode* spine = first_child_named(root, "spine");
  if (!read_spine(reader, spine)) return reader.result;
  std::string ncx_id = attribute(spine, "toc");
  package.reset();  // its tree is larger than the book's package: gone before the next one
  read_table_of_contents(reader, ncx_id);
  return reader.result;
}

}  // namespace bookclip
