// The database image container for the doc encoding run.
#include "builders/textpress/doc_container.h"

#include <new>

#include "formats/big_endian.h"

namespace textpress {
namespace {

// Byte offsets that must agree with the layout the encoding run gives record 0.
constexpr std::size_t text_length_field = 4;  // in the doc header record
constexpr std::size_t text_records_field = 8;

}  // namespace

// The index only picks the wording of the messages. Records are kept in call order, so the header
// has to be added first for the final patch to reach it.
AddOutcome DatabaseImage::add_record(int index, std::string_view data, std::FILE* errors) {
  bool header = index == 0;
  std::size_t with_entry = projected_size_ + formats::record_entry_size;
  if (records_.size() >= static_cast<std::size_t>(formats::max_record_count) ||
      with_entry > image_.limit) {
    std::fputs(header ? "ERROR: Can't allocate work buffer for doc header record\n"
                      : "ERROR: Can't allocate work buffer for doc data record\n",
               errors);
    return AddOutcome::fatal;
  }
  const char* data_message = header ? "ERROR: Can't allocate work buffer for doc header\n"
                                    : "ERROR: Can't allocate work buffer for record data\n";
  // The entry and the data both count towards the limits: 100 bytes of data need 100 plus one
  // entry size.
  if (with_entry + data.size() > image_.limit ||
      with_entry + data.size() > formats::max_image_size) {
    std::fputs(data_message, errors);
    return AddOutcome::fatal;
  }
  try {
    records_.emplace_back(data);
  } catch (const std::bad_alloc&) {
    std::fputs(data_message, errors);
    return AddOutcome::fatal;
  }
  // Updated only after the copy succeeded, so a refused record leaves the projected size as it
  // was.
  projected_size_ = with_entry + data.size();
  return AddOutcome::added;
}

bool DatabaseImage::finish(std::uint32_t text_length, std::uint16_t text_records, std::FILE* errors,
                           bool& fatal) {
  fatal = true;
  // The count is two bytes at offset 8, so the header needs at least 10 bytes to be patched.
  if (!records_.empty() && records_[0].size() >= text_records_field + 2) {
    formats::store_u32_be(records_[0].data() + text_length_field, text_length);
    formats::store_u16_be(records_[0].data() + text_records_field, text_records);
  }
  // Patching comes before this call because the layout takes its bytes from the collected records.
  if (!formats::pdb_image_add_records(image_, records_)) {
    std::fputs("ERROR: Can't allocate work buffer for record data\n", errors);
    return false;
  }
  records_.clear();
  return true;
}

}  // namespace textpress
