// Writing the test books through libzip into a temporary file and reading them back.
#include "tests/bookclip/epub_maker.h"

#include <zip.h>

#include <stdexcept>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace support {

// Builds zip archives and the EPUB text inside them as byte strings. make_epub puts its two fixed
// entries before the book's own and hands the list to make_zip, which has libzip write a real file
// in a temporary folder and returns its bytes. package_document and xhtml join their arguments in
// as markup, unescaped, so callers must escape literal text themselves.
std::string make_zip(const std::vector<ZipEntry>& entries) {
  TempDir dir;
  std::string path = dir.file("book.zip");
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create a zip archive");
  for (const ZipEntry& entry : entries) {
    // With 0 as the last argument libzip neither copies nor frees the bytes. It reads them in
    // zip_close, so `entries` must stay alive until then.
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    // The archive owns a source once the add succeeds, so it is freed here only on failure (null
    // is accepted). A name already in the archive fails too, so duplicates throw.
    if (!source || zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add " + entry.name);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write the zip archive");
  return read_file(path);
}

std::string make_epub(const std::vector<ZipEntry>& entries) {
  std::vector<ZipEntry> all = {
      {"mimetype", "application/epub+zip"},
      {"META-INF/container.xml",
       "<?xml version=\"1.0\"?>\n"
       "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
       "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" "
       "media-type=\"application/oebps-package+xml\"/></rootfiles>\n</container>\n"}};
  all.insert(all.end(), entries.begin(), entries.end());
  return make_zip(all);
}

std::string package_document(const std::string& version, const std::string& metadata,
                             const std::string& manifest, const std::string& spine,
                             const std::string& spine_attributes) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"" +
         version +
         "\" unique-identifier=\"id\">\n"
         "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">" +
         metadata +
         "</metadata>\n"
         "<manifest>" +
         manifest +
         "</manifest>\n"
         "<spine" +
         spine_attributes + ">" + spine + "</spine>\n</package>\n";
}

std::string xhtml(const std::string& title, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>" +
         title + "</title></head>\n<body>" + body + "</body></html>\n";
}

}  // namespace support
