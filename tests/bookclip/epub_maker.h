// Small books made for the tests: zip archives written through libzip from a table of
// entries, and the usual package around a book's own documents.
#pragma once
#include <string>
#include <vector>

namespace support {

struct ZipEntry {
  std::string name;
  std::string bytes;
};

// The archive's bytes, entries deflated in the order given (names taken as they are).
std::string make_zip(const std::vector<ZipEntry>& entries);

// An EPUB: "mimetype", META-INF/container.xml naming OEBPS/content.opf, then `entries`.
std::string make_epub(const std::vector<ZipEntry>& entries);

// A package document with `metadata` (Dublin Core elements), `manifest` items and
// `spine` item references; `spine_attributes` go on the spine element (toc="ncx").
std::string package_document(const std::string& version, const std::string& metadata,
                             const std::string& manifest, const std::string& spine,
                             const std::string& spine_attributes = "");

// An XHTML document with a title and a body.
std::string xhtml(const std::string& title, const std::string& body);

}  // namespace support
