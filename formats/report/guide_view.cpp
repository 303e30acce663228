// Restaurant guide databases: the Custom Labels record and the entries, with their type
// and attribute bits named by the keywords in force.
#include "formats/big_endian.h"
#include "formats/guide_keywords.h"
#include "formats/report/views.h"
#include "formats/shown_text.h"

namespace formats::report {
namespace {

// Built from pieces because a plain literal would be cut at its first NUL. The result is 4 + 13 +
// 1 = 18 bytes.
const std::string custom_labels_head =
    std::string(4, '\0') + "Custom Labels" + std::string(1, '\0');

// NUL-terminated strings one after another; a last string without its NUL is a fault.
bool split_terminated(std::string_view bytes, std::vector<std::string>& strings) {
  // "A\0B\0" gives "A" and "B", a lone NUL gives one empty string, and empty input succeeds with
  // none. On failure the strings already split off stay in the output.
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\0');
    if (end == std::string_view::npos) return false;
    strings.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  return true;
}

// A keyword as a plain name; a label with bytes outside printable ASCII (only a hostile
// or foreign file has them) is shown quoted, so it cannot break or recolour the lines.
Node keyword_node(const std::string& keyword) {
  // One such byte turns the whole keyword into a bytes node, which also makes the writer put the
  // list's items on separate lines. An empty keyword passes as plain text.
  for (unsigned char c : keyword)
    if (c < 32 || c > 126) return Node::of_bytes(keyword);
  return Node::of_text(keyword);
}

// The lowest bit belongs to keyword 0, so 0x0005 names keywords 0 and 2. A set bit with no keyword
// is shown by its number.
Node bit_names(unsigned bits, const std::vector<std::string>& keywords) {
  Node names = Node::list();
  for (std::size_t bit = 0; bit < 16; ++bit)
    if ((bits >> bit) & 1)
      names.push(
          keyword_node(bit < keywords.size() ? keywords[bit] : "bit " + std::to_string(bit)));
  return names;
}

// The caller has already matched the head, so the substr below starts within the record. Keywords
// are overwritten in place for the entries that follow; a failed split returns before anything is
// changed.
bool read_labels(std::string_view record, formats::Keywords& keywords, Node& labels) {
  std::vector<std::string> strings;
  if (!split_terminated(record.substr(custom_labels_head.size()), strings)) return false;
  std::size_t next = 0;
  // Both calls share `next`, so attributes start at the string after the last type. When the
  // strings run out, the remaining keywords keep their earlier values and only the replaced ones
  // are listed.
  auto take = [&](std::vector<std::string>& list, const char* name) {
    Node& shown = labels.add(name, Node::list());
    for (std::string& keyword : list) {
      if (next == strings.size()) return;
      keyword = strings[next++];
      shown.push(keyword_node(keyword));
    }
  };
  take(keywords.types, "types");
  take(keywords.attributes, "attributes");
  Node& lines = labels.add("further lines", Node::list());
  for (; next < strings.size(); ++next) lines.push(Node::of_bytes(strings[next]));
  return true;
}

// An entry is two big-endian 16-bit words, a NUL-terminated name and an optional NUL-terminated
// description. On false, `entry` may be partly filled and the caller discards it.
bool read_entry(std::string_view record, const formats::Keywords& keywords, Node& entry) {
  if (record.empty()) {
    entry.add("empty", "yes");
    return true;
  }
  // Four bytes of bits plus the NUL of an empty name make the shortest entry, and this check keeps
  // both loads in bounds.
  if (record.size() < 5) return false;
  unsigned types = formats::load_u16_be(record.data()),
           attributes = formats::load_u16_be(record.data() + 2);
  std::string_view rest = record.substr(4);
  std::size_t name_end = rest.find('\0');
  if (name_end == std::string_view::npos) return false;
  entry.add("name", Node::of_bytes(rest.substr(0, name_end)));
  entry.add("types", bit_names(types, keywords.types));
  entry.add("attributes", bit_names(attributes, keywords.attributes));
  std::string_view description = rest.substr(name_end + 1);
  if (!description.empty()) {
    // Only the final byte is tested and removed; a NUL earlier in the description stays in the
    // text and is shown escaped.
    if (description.back() != '\0') return false;
    entry.add("description", Node::of_bytes(description.substr(0, description.size() - 1)));
  }
  return true;
}

}  // namespace

platform::Result<Node> guide_view(const formats::Database& database) {
  if (database.type != "Data" || database.creator != "BrBw")
    return platform::Failure{"not a restaurant guide database (type " +
                             formats::quoted(database.type) + ", creator " +
                             formats::quoted(database.creator) + ")"};
  Node view = Node::record();
  view.add("name", Node::of_bytes(database.name));
  // The defaults apply unless record 0 replaces them, so the labels must be read before any entry
  // is named.
  formats::Keywords keywords = formats::default_keywords();
  Node labels = Node::record(), entries = Node::list();
  for (std::size_t index = 0; index < database.records.size(); ++index) {
    std::string_view record = database.record(index);
    // substr shortens itself for a small record, so the comparison simply fails. The same head in
    // a later record is read as an entry.
    if (index == 0 && record.substr(0, custom_labels_head.size()) == custom_labels_head) {
      if (read_labels(record, keywords, labels)) continue;
      return platform::Failure{"record 0: a Custom Labels string without its NUL"};
    }
    Node entry = Node::record();
    if (!read_entry(record, keywords, entry))
      return platform::Failure{"record " + std::to_string(index) +
                               ": the entry ends inside its name or description"};
    entries.push(std::move(entry));
  }
  // Only read_labels adds fields here, so the section is absent when record 0 is an ordinary
  // entry.
  if (!labels.fields.empty()) view.add("custom labels", std::move(labels));
  view.add("entries", std::move(entries));
  return view;
}

}  // namespace formats::report
