// The header fields and the record list, for any database.
#include "formats/report/views.h"

namespace formats::report {

// Uses only the header and the record list, never the bytes of a record, so it works for a
// database of any type.
Node header_view(const formats::Database& database) {
  Node view = Node::record();
  view.add("name", Node::of_bytes(database.name));
  view.add("type", Node::of_bytes(database.type));
  view.add("creator", Node::of_bytes(database.creator));
  view.add("attributes", database.attributes);
  view.add("version", database.version);
  view.add("created", formats::palm_date(database.created));
  view.add("modified", formats::palm_date(database.modified));
  view.add("backed up", formats::palm_date(database.backed_up));
  view.add("modification number", database.modification_number);
  view.add("record count", static_cast<std::int64_t>(database.records.size()));
  Node& records = view.add("records", Node::list());
  for (const formats::RecordEntry& entry : database.records) {
    // Both fields are numbers, which makes the node flat: the writer prints it on one line, such
    // as "0: offset 96, size 40".
    Node& record = records.push(Node::record());
    record.add("offset", entry.offset);
    record.add("size", entry.size);
  }
  return view;
}

}  // namespace formats::report
