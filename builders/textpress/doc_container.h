// Where a doc database's records go: a database image in memory, which the
// front end writes to standard output or puts over the target file once it is
// complete.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "formats/container.h"

namespace textpress {

enum class AddOutcome {
  added,
  failed,  // reported; the run goes on to its end with status 1
  fatal,   // reported; the run stops with exit status 5
};

class DocContainer {
 public:
  virtual ~DocContainer() = default;
  // Adds record `index` (0 is the doc header record), printing any failure to `errors`.
  virtual AddOutcome add_record(int index, std::string_view data, std::FILE* errors) = 0;
  // Puts the final text length and text record count into the doc header record and
  // completes the database. False after printing a failure to `errors`; `fatal` tells
  // whether it ends the run with status 5.
  virtual bool finish(std::uint32_t text_length, std::uint16_t text_records, std::FILE* errors,
                      bool& fatal) = 0;
};

// A database image already created with pdb_create_image. The records are
// collected and laid out in one go at the end, which gives the same bytes as
// adding them one by one but moves the record data only once.
class DatabaseImage : public DocContainer {
 public:
  explicit DatabaseImage(formats::Image& image)
      : image_(image), projected_size_(image.bytes.size()) {}
  AddOutcome add_record(int index, std::string_view data, std::FILE* errors) override;
  bool finish(std::uint32_t text_length, std::uint16_t text_records, std::FILE* errors,
              bool& fatal) override;

 private:
  formats::Image& image_;
  std::vector<std::string> records_;
  std::size_t projected_size_;  // the image's size once the collected records are laid out
};

}  // namespace textpress
