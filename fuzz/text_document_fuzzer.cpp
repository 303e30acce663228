// The doc builder's encoding run on any source text, into a database image as for
// standard output, optionally locked; then the database inspector reads the document
// back. Its text must be the source read as text (CR LF as LF) without NUL bytes; when
// locked, behind the lock tag, with the first byte kept as read and the rest scrambled. The first
// byte of the input picks the lock and may pad the source to just before the 64 KB read block's
// end, so the fuzzer's bytes cross block and record boundaries.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "builders/textpress/doc_container.h"
#include "builders/textpress/encoding_run.h"
#include "builders/textpress/lock.h"
#include "formats/container.h"
#include "formats/doc_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/textfile.h"

namespace {

constexpr std::size_t read_block = 1 << 16;

// The source read as text without its NUL bytes; locked, the first byte read stays
// exactly as read (also a NUL) and every later one is scrambled.
std::string expected_text(const std::string& source, const std::string& lock_tag, bool locked) {
  std::string text = platform::from_text_mode(source);
  std::size_t kept = locked && !text.empty() ? 1 : 0;
  std::string rest = text.substr(kept);
  std::erase(rest, '\0');
  if (locked) {
    for (char& c : rest)
      c = static_cast<char>(textpress::scramble_byte(static_cast<unsigned char>(c)));
  }
  return lock_tag + text.substr(0, kept) + rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFile source_file;
  fuzz::InputBytes input(data, size);
  std::uint8_t shape = input.take();
  textpress::LockMode mode = static_cast<textpress::LockMode>((shape & 0x03) % 3);
  std::string source;
  if (shape & 0x80) source.assign(read_block - (shape & 0x7C), 'x');
  source.append(input.rest());
  // A CR before a NUL before a LF reads differently depending on which step comes first;
  // the format leaves that open, so such sources are not checked.
  bool checkable = source.find(std::string_view("\r\0", 2)) == std::string::npos;

  formats::Image image;
  if (!formats::pdb_create_image(image, "Fuzzed Document", "REAd", "TEXt")) return 0;
  std::string lock_tag = textpress::make_lock_tag(mode, "secret");
  textpress::DatabaseImage container(image);
  textpress::RunStreams streams{fuzz::null_stream(), fuzz::null_stream()};
  int status =
      textpress::encode_document(source_file.holding(source), lock_tag, mode, container, streams);
  if (status != textpress::status_ok) {
    std::fprintf(stderr, "encoding run ended with status %d\n", status);
    std::abort();
  }

  platform::Result<formats::Database> database = formats::read_database(image.bytes);
  platform::Result<formats::DocText> doc =
      database ? formats::read_doc_text(*database) : platform::Failure{database.message()};
  if (!doc) {
    std::fprintf(stderr, "the built document does not read back: %s\n", doc.message().c_str());
    std::abort();
  }
  if (checkable &&
      doc->text != expected_text(source, lock_tag, mode != textpress::LockMode::none)) {
    std::fprintf(stderr, "the document text differs from the source (%zu bytes, expected %zu)\n",
                 doc->text.size(),
                 expected_text(source, lock_tag, mode != textpress::LockMode::none).size());
    std::abort();
  }
  return 0;
}
