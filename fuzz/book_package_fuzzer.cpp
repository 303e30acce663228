// A book's own documents: the input, cut at "\n--\n" lines, gives the package document,
// the navigation document, the NCX and a chapter of an EPUB made around them; the book is
// read and its doc text written in both formats, in volumes of a few bytes each, so that
// volume 1's contents is written again in place.
#include <unistd.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plugins/bookclip/book_doc.h"
#include "plugins/bookclip/book_package.h"

namespace {

std::vector<std::string> parts_of(std::string_view input) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (parts.size() < 3) {
    std::size_t cut = input.find("\n--\n", at);
    if (cut == std::string_view::npos) break;
    parts.emplace_back(input.substr(at, cut - at));
    at = cut + 4;
  }
  parts.emplace_back(input.substr(std::min(at, input.size())));
  parts.resize(4);
  return parts;
}

// The EPUB around the parts, written to `path`; false when libzip cannot.
bool write_book(const std::string& path, const std::vector<std::string>& parts) {
  static const std::string container =
      "<container><rootfiles><rootfile full-path=\"OEBPS/content.opf\"/></rootfiles></container>";
  const std::pair<const char*, const std::string*> entries[] = {
      {"META-INF/container.xml", &container},
      {"OEBPS/content.opf", &parts[0]},
      {"OEBPS/nav.xhtml", &parts[1]},
      {"OEBPS/toc.ncx", &parts[2]},
      {"OEBPS/ch1.xhtml", &parts[3]}};
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes->data(), bytes->size(), 0);
    if (!source || zip_file_add(archive, name, source, 0) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
  }
  return zip_close(archive) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/book_package_fuzzer." + std::to_string(getpid()) + ".epub";
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!write_book(path, parts_of(input))) return 0;
  std::string problem;
  bookclip::BookArchive archive(path, {}, problem);
  if (!archive.is_open()) return 0;
  bookclip::Book book;
  if (bookclip::read_book(archive, book).fault != bookclip::BookFault::none) return 0;
  if (book.chapters.empty()) book.chapters = bookclip::chapters_from_titles(archive, book);
  // Volume 1 is read back as well as written, so it is a file of its own.
  static std::FILE* first_volume = std::tmpfile();
  if (!first_volume) return 0;
  for (int format : {0, 1}) {
    std::rewind(first_volume);
    if (::ftruncate(fileno(first_volume), 0) != 0) return 0;
    bookclip::DocOutput output;
    output.stream = first_volume;
    output.open_volume = [](int) { return fuzz::null_stream(); };
    // Writing volume 1 again can fail only when its file does, and this one does not.
    if (!bookclip::write_book_doc(archive, book, {format, true, 64}, output, problem) &&
        problem.find("volume 1") != std::string::npos)
      std::abort();
  }
  return 0;
}
