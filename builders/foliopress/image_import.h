// Reading the records of an image database, which go after the folio records,
// last record first.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace foliopress {

// Prints "Can't open image database ..." and returns false when the image
// database cannot be opened; else prints "Adding image database (n records)"
// and adds its records r = n-1 down to 0 to `records`. A record that cannot be
// read is skipped.
bool read_image_database(const std::string& image_path, std::vector<std::string>& records,
                         std::ostream& console);

}  // namespace foliopress
