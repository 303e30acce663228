// Reading a book's structure: META-INF/container.xml names the package document, whose
// metadata, manifest and spine say what the book holds and in which order; the table of
// contents comes from the navigation document or the NCX. META-INF/encryption.xml is read
// first, so that an encrypted document is reported as such and never parsed.
#include "plugins/bookclip/book_package.h"

#include <iterator>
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

  // The entry's bytes; false with the book's fault set when they cannot be read.
  bool read(const std::string& entry, std::string_view what, std::string& bytes) {
    if (encrypted.count(entry)) return fail(BookFault::encrypted, "");
    std::string problem;
    if (!archive.read(entry, bytes, problem))
      return fail(BookFault::not_a_book,
                  "has " + std::string(what) + " that cannot be read: " + problem);
    return true;
  }

  bool not_xml(const std::string& entry, std::string_view what, const std::string& problem) {
    return fail(BookFault::not_a_book,
                "has " + std::string(what) + " \"" + entry + "\" that cannot be read: " + problem);
  }

  // The entry parsed as XML; false with the book's fault set when it cannot be.
  bool parse(const std::string& entry, std::string_view what, bool html_fallback,
             XmlDocument& document) {
    std::string bytes, problem;
    if (!read(entry, what, bytes)) return false;
    document = parse_xml(bytes, html_fallback, problem);
    return document ? true : not_xml(entry, what, problem);
  }

  // The entry read as a stream, each element and run of text handed to `walk`; false
  // with the book's fault set when it cannot be read or is not XML.
  template <class Walk>
  bool walk(const std::string& entry, std::string_view what, Walk& walk) {
    std::string bytes, problem;
    if (!read(entry, what, bytes)) return false;
    if (walk_xml(
            bytes, [&](int depth, const xmlNode* node) { walk.element(depth, node); },
            [&](int depth, std::string_view text) { walk.text(depth, text); }, problem))
      return true;
    return not_xml(entry, what, problem);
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

struct SpineReference {
  std::string idref;
  bool linear;
};

// The package document as it is read (its tree would take many times its size): the
// first metadata's creators, title and language, the first manifest's items and the
// first spine's item references and "toc".
class PackageWalk {
 public:
  explicit PackageWalk(PackageReader& reader) : reader_(reader) {}

  void element(int depth, const xmlNode* node) {
    std::string_view name = local_name(node);
    if (depth <= 2) end_text();
    if (depth == 0) {
      is_package_ = name == "package";
    } else if (depth == 1) {
      part_ = Part::other;
      for (auto [text, part] : {std::pair{"metadata", Part::metadata},
                                {"manifest", Part::manifest},
                                {"spine", Part::spine}}) {
        if (name != text || seen_.count(part)) continue;
        seen_.insert(part);
        part_ = part;
      }
      if (part_ == Part::spine) toc_ = attribute(node, "toc");
    } else if (depth == 2 && part_ == Part::metadata) {
      for (std::string_view field : {"creator", "title", "language"})
        if (name == field) field_ = field;
    } else if (depth == 2 && part_ == Part::manifest && name == "item") {
      add_item(node);
    } else if (depth == 2 && part_ == Part::spine && name == "itemref") {
      spine_.push_back({attribute(node, "idref"), attribute(node, "linear") != "no"});
    }
  }

  void text(int depth, std::string_view value) {
    if (!field_.empty() && depth >= 3) text_ += value;
  }

  bool is_package() const { return is_package_; }
  const std::vector<SpineReference>& spine() const { return spine_; }
  const std::string& toc() const { return toc_; }

  // The metadata into the book.
  void finish() {
    end_text();
    reader_.book.author = authors_;
  }

 private:
  enum class Part { other, metadata, manifest, spine };

  void add_item(const xmlNode* item) {
    ManifestItem read;
    std::string fragment;
    read.href = attribute(item, "href");
    if (!resolve_address(reader_.package_entry, read.href, read.entry, fragment))
      read.entry.clear();
    read.media_type = attribute(item, "media-type");
    read.properties = attribute(item, "properties");
    reader_.manifest.emplace(attribute(item, "id"), std::move(read));
  }

  // The end of a metadata field: a creator's name joins the authors, the first title and
  // language are the book's.
  void end_text() {
    std::string text = collapse_white_space(text_);
    if (field_ == "creator" && !text.empty()) authors_ += (authors_.empty() ? "" : ", ") + text;
    if (field_ == "title" && !title_seen_) reader_.book.title = text;
    if (field_ == "language" && !language_seen_) reader_.book.language = text;
    title_seen_ = title_seen_ || field_ == "title";
    language_seen_ = language_seen_ || field_ == "language";
    field_ = {};
    text_.clear();
  }

  PackageReader& reader_;
  bool is_package_ = false;
  Part part_ = Part::other;
  std::set<Part> seen_;
  std::string_view field_;  // the metadata field being read
  std::string text_, authors_, toc_;
  bool title_seen_ = false, language_seen_ = false;
  std::vector<SpineReference> spine_;
};

bool read_spine(PackageReader& reader, const std::vector<SpineReference>& spine) {
  std::vector<SpineItem> linear, nonlinear;
  std::set<std::string> named;
  for (const SpineReference& reference : spine) {
    const std::string& id = reference.idref;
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
    (reference.linear ? linear : nonlinear).push_back({entry, reference.linear});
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

// The top-level navigation points of an NCX as they are read: the text of each one's
// first navLabel's first text element and its first content's address.
class NcxChapters {
 public:
  explicit NcxChapters(const std::string& entry) : entry_(entry) {}

  void element(int depth, const xmlNode* node) {
    std::string_view name = local_name(node);
    if (depth <= 2) end_point();
    if (depth == 1) {
      in_map_ = name == "navMap" && !map_seen_;
      map_seen_ = map_seen_ || in_map_;
    } else if (depth == 2 && in_map_ && name == "navPoint") {
      in_point_ = true;
    } else if (depth == 3 && in_point_) {
      in_label_ = name == "navLabel" && !label_seen_;
      label_seen_ = label_seen_ || in_label_;
      in_text_ = false;
      if (name == "content" && !content_seen_) {
        content_seen_ = true;
        address_ = attribute(node, "src");
      }
    } else if (depth == 4 && in_label_) {
      in_text_ = name == "text" && !text_seen_;
      text_seen_ = text_seen_ || in_text_;
    }
  }

  void text(int depth, std::string_view value) {
    if (in_text_ && depth >= 5) title_ += value;
  }

  std::vector<Chapter> finish() {
    end_point();
    return std::move(chapters_);
  }

 private:
  void end_point() {
    Chapter chapter;
    if (in_point_ && chapter_at(entry_, address_, collapse_white_space(title_), chapter))
      chapters_.push_back(std::move(chapter));
    in_point_ = in_label_ = in_text_ = label_seen_ = text_seen_ = content_seen_ = false;
    title_.clear();
    address_.clear();
  }

  const std::string& entry_;
  std::vector<Chapter> chapters_;
  bool map_seen_ = false, in_map_ = false, in_point_ = false, in_label_ = false, in_text_ = false,
       label_seen_ = false, text_seen_ = false, content_seen_ = false;
  std::string title_, address_;
};

// The NCX is read as a stream: a manual's names a point for every section, and its tree
// would take many times the file.
void read_ncx(PackageReader& reader, const std::string& entry) {
  NcxChapters chapters(entry);
  if (!reader.walk(entry, "an NCX", chapters)) return;
  std::vector<Chapter> found = chapters.finish();
  reader.book.chapters.insert(reader.book.chapters.end(), std::make_move_iterator(found.begin()),
                              std::make_move_iterator(found.end()));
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
  PackageWalk package(reader);
  if (!reader.walk(reader.package_entry, "a package document", package)) return reader.result;
  if (!package.is_package())
    return {BookFault::not_a_book,
            "has no package document: \"" + reader.package_entry + "\" is something else"};
  package.finish();
  if (!read_spine(reader, package.spine())) return reader.result;
  std::string ncx_id = package.toc();
  read_table_of_contents(reader, ncx_id);
  return reader.result;
}

}  // namespace bookclip
