// Appends the records of an image database after the folio records, last record first.
#pragma once
#include <ostream>
#include <string>

namespace foliopress {

// Prints "Can't open image database ..." when the image database cannot be opened, else
// "Adding image database (n records)" and appends its records r = n-1 down to 0 to the
// database at `output_path`; a record that cannot be read or appended is skipped.
void import_image_database(const std::string& output_path, const std::string& image_path,
                           std::ostream& console);

}  // namespace foliopress
