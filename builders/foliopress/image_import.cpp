// Image database import.
#include "builders/foliopress/image_import.h"

#include <string>

#include "builders/foliopress/messages.h"
#include "formats/container.h"
#include "formats/database_file.h"
#include "platform/files.h"

namespace foliopress {

// The image database is read whole; a record whose entry lies outside the file or runs
// past its end is passed over.
bool read_image_database(const std::string& image_path, std::vector<std::string>& records,
                         std::ostream& console) {
  std::string image;
  formats::Header header;
  if (!platform::read_binary_file(image_path, image) || !formats::read_header(image, header)) {
    messages::print(console, messages::cannot_open_images, image_path.c_str());
    return false;
  }
  messages::print(console, messages::adding_images, static_cast<long>(header.record_count));
  for (int index = header.record_count - 1; index >= 0; --index) {
    std::uint32_t offset = 0, size = 0;
    if (formats::pdb_image_record_entry(image, index, &offset, &size) == 0 &&
        std::uint64_t{offset} + size <= image.size()) {
      records.push_back(image.substr(offset, size));
    }
  }
  return true;
}

}  // namespace foliopress
