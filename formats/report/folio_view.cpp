// Folio databases: each record's kind, header values and strings, through the folio
// object model of formats/.
#include <limits>

#include "formats/folio_objects.h"
#include "formats/folio_tables.h"
#include "formats/report/views.h"

namespace formats::report {
namespace {

using formats::FolioLayout;
using formats::FolioObject;

// What record `index` is, for naming what a link or "!@n" reference points at.
std::string record_name(const formats::Folio& folio, std::size_t index) {
  // An index at or past the end gives a text such as "record 9 (missing)" and is not used as a
  // subscript, so a link to a record that isn't there can still be reported.
  std::string name = "record " + std::to_string(index);
  if (index >= folio.records.size()) return name + " (missing)";
  return name + " (" + formats::kind_name(folio.records[index]) + ")";
}

// Names come out from the lowest bit up, and zero gives an empty list. A set bit at or beyond
// style_tag_count has no tag and is shown by its number, so no set bit is dropped: 0x5 gives the
// names for bits 0 and 2.
Node style_names(std::uint32_t bits) {
  Node names = Node::list();
  for (int bit = 0; bit < 32; ++bit) {
    if (!((bits >> bit) & 1)) continue;
    names.push(Node::of_text(bit < formats::style_tag_count ? std::string(formats::style_tags[bit])
                                                            : "bit " + std::to_string(bit)));
  }
  return names;
}

Node strings_view(const formats::Folio& folio, const FolioObject& object) {
  Node strings = Node::list();
  for (const formats::FolioString& string : object.strings) {
    if (!string.reference) {
      strings.push(Node::of_bytes(string.text));
      continue;
    }
    // The node pushed here lives inside strings.items, so this reference is good only until the
    // next push, which may move the items.
    Node& reference = strings.push(Node::record());
    reference.add("reference", Node::of_bytes(string.text));
    // The largest size_t marks a reference that names no record. It is tested first because
    // record_name would otherwise print it as a huge missing record number.
    reference.add("names", *string.reference == std::numeric_limits<std::size_t>::max()
                               ? std::string("no record")
                               : record_name(folio, *string.reference));
  }
  return strings;
}

// Fills the caller's record in place. Each nested node is completed before the next add to
// `record`, because that add may reallocate the fields and leave earlier references dangling; keep
// this order when adding sections.
void add_object_header(const FolioObject& object, Node& record) {
  record.add("ID", object.registered ? "registered" : "none");
  Node& geometry = record.add("geometry", Node::record());
  // The first entry is spelled as std::pair to fix the element type, which lets the others be bare
  // braces.
  for (auto [name, value] : {std::pair{"X", object.x},
                             {"Y", object.y},
                             {"W", object.w},
                             {"H", object.h},
                             {"BX", object.bx},
                             {"BY", object.by},
                             {"BW", object.bw},
                             {"BH", object.bh}})
    geometry.add(name, static_cast<std::int64_t>(value));
  Node& fonts = record.add("fonts", Node::record());
  fonts.add("BFONT", static_cast<std::int64_t>(object.bfont));
  fonts.add("FONT", static_cast<std::int64_t>(object.font));
  Node& links = record.add("links", Node::list());
  for (int link : object.links) links.push(Node::of_number(link));
  record.add("tab count", static_cast<std::int64_t>(object.tab_count));
  Node& block = record.add("tab block", Node::list());
  for (std::int16_t step : object.tab_block) block.push(Node::of_number(step));
  // Left out when empty, unlike the links and tab block above, which then appear as a list with a
  // count of 0.
  if (!object.tab_steps.empty()) {
    Node& steps = record.add("tab steps", Node::list());
    for (std::int16_t step : object.tab_steps) steps.push(Node::of_number(step));
  }
  Node& values = record.add("values", Node::record());
  values.add("DELAY", static_cast<std::int64_t>(object.delay));
  values.add("CYCLE", static_cast<std::int64_t>(object.cycle));
  values.add("record or passkey", static_cast<std::int64_t>(object.record_or_passkey));
  values.add("DEFAULT", static_cast<std::int64_t>(object.default_value));
  values.add("MAXVAL", static_cast<std::int64_t>(object.max_value));
  record.add("style bits", static_cast<std::int64_t>(object.style));
  record.add("style", style_names(object.style));
  record.add("button text", Node::of_bytes(object.button_text));
}

Node record_view(const formats::Folio& folio, const FolioObject& object) {
  Node record = Node::record();
  record.add("kind", formats::kind_name(object));
  if (object.layout == FolioLayout::image_data) {
    // Records after the folio's own are an imported image database, copied unchanged.
    record.add("size", static_cast<std::int64_t>(object.size));
    return record;
  }
  record.add("version", static_cast<std::int64_t>(object.version));
  // Other layouts have no header section here and show just their kind, version and strings.
  if (object.layout == FolioLayout::object) add_object_header(object, record);
  record.add("strings", strings_view(folio, object));
  return record;
}

}  // namespace

// The whole folio is decoded before any node is built, so a reference in record 0 can name record
// 5. A read failure passes its message on and gives no partial view.
platform::Result<Node> folio_view(const formats::Database& database) {
  platform::Result<formats::Folio> read = formats::read_folio(database);
  if (!read) return platform::Failure{read.message()};
  // This refers into `read`, which must stay alive while the records are walked.
  const formats::Folio& folio = *read;
  Node view = Node::record();
  view.add("name", Node::of_bytes(folio.name));
  Node records = Node::list();
  for (const FolioObject& object : folio.records) records.push(record_view(folio, object));
  view.add("records", std::move(records));
  return view;
}

}  // namespace formats::report
