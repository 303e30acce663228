// The report's view of a doc database: its header fields, lock and text.
#include "formats/report/views.h"

namespace formats::report {

Node doc_view(const formats::Database& database, const formats::DocText& doc) {
  Node view = Node::record();
  view.add("name", Node::of_bytes(database.name));
  view.add("creator", Node::of_bytes(database.creator));
  view.add("compression", doc.compression);
  view.add("text length", doc.stated_length);
  view.add("text records", doc.stated_count);
  view.add("lock tag", Node::of_bytes(doc.lock_tag));
  view.add("lock", doc.lock_mode.empty() ? "none" : doc.lock_mode);
  view.add("text", Node::of_bytes(doc.text));
  return view;
}

}  // namespace formats::report
