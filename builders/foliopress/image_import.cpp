// Image database import.
#include "builders/foliopress/image_import.h"

#include <string>

#include "builders/foliopress/messages.h"
#include "builders/pdb/container.h"
#include "platform/textfile.h"

namespace foliopress {
namespace {

// Record `index`'s bytes, or false when its entry lies outside the file or the
// record runs past the end of the file.
bool read_image_record(std::FILE *image, long file_size, int index,
                       std::string &bytes) {
  std::uint32_t offset = 0, size = 0;
  if (pdb::pdb_read_record_entry(image, index, &offset, &size) != 0)
    return false;
  if (std::uint64_t{offset} + size > static_cast<std::uint64_t>(file_size))
    return false;
  if (std::fseek(image, static_cast<long>(offset), SEEK_SET) != 0)
    return false;
  bytes.resize(size);
  return std::fread(bytes.data(), 1, size, image) == size;
}

} // namespace

bool read_image_database(const std::string &image_path,
                         std::vector<std::string> &records,
                         std::ostream &console) {
  platform::File image = platform::open_file(image_path, "rb");
  int record_count = 0;
  if (!image || pdb::pdb_read_header_fields(image.get(), &record_count, nullptr,
                                            nullptr) != 0) {
    messages::print(console, messages::cannot_open_images, image_path.c_str());
    return false;
  }
  messages::print(console, messages::adding_images,
                  static_cast<long>(record_count));
  std::fseek(image.get(), 0, SEEK_END);
  long file_size = std::ftell(image.get());
  std::string bytes;
  for (int index = record_count - 1; index >= 0; --index) {
    if (read_image_record(image.get(), file_size, index, bytes))
      records.push_back(bytes);
  }
  return true;
}

} // namespace foliopress
