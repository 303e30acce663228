// The link list reader.
#include "plugins/pagegrab/link_list.h"

#include <string_view>

#include "plugins/common/link_recorder.h"

namespace pagegrab {
namespace {

void strip_line_end(std::string& line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
}

// The text after a five-character prefix such as "LINK:" or "NAME:".
std::string after_prefix(const std::string& line) {
  // The length test comes first because substr(5) throws on a line shorter than five characters; a
  // bare "LINK:" gives an empty string.
  return line.size() > 5 ? line.substr(5) : std::string();
}

}  // namespace

std::vector<LinkRecord> read_link_list(std::FILE* stream) {
  std::vector<LinkRecord> records;
  std::string first, second;
  while (plugin::read_link_list_line(stream, first)) {
    strip_line_end(first);
    // The variable outlives each turn of the loop, so clearing it keeps the previous record's name
    // out of a last record without a second line.
    if (!plugin::read_link_list_line(stream, second)) second.clear();
    strip_line_end(second);
    LinkRecord record;
    record.is_new_link = std::string_view(first).starts_with("LINK");
    record.address = after_prefix(first);
    record.name = after_prefix(second);
    // DUPE records are kept too, since link_requests derives page file numbers from the index.
    records.push_back(std::move(record));
  }
  return records;
}

bool is_single_word_address(const std::string& address) {
  for (unsigned char c : address) {
    // The unsigned type keeps bytes from 0x80 up from comparing as negative and being refused.
    if (c <= ' ' || c == 0x7F) return false;
  }
  return !address.empty();
}

}  // namespace pagegrab
