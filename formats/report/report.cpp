// Building a report tree, and writing it for people: indented "name: value" lines.
#include "formats/report/report.h"

#include "formats/shown_text.h"

namespace formats::report {

Node Node::of_text(std::string_view value) {
  Node node;
  node.kind = Kind::text;
  node.text = value;
  return node;
}

// The kind stays text, so the node still counts as a scalar; the flag makes scalar_text quote it
// and keeps a list holding it off a single line.
Node Node::of_bytes(std::string_view value) {
  Node node = of_text(value);
  node.is_bytes = true;
  return node;
}

Node Node::of_number(std::int64_t value) {
  Node node;
  node.kind = Kind::number;
  node.number = value;
  return node;
}

Node Node::list() {
  Node node;
  node.kind = Kind::list;
  return node;
}

Node Node::record() { return Node(); }

// The returned reference lasts until the next add to this same node, which may reallocate the
// fields. Names are not checked, so adding one twice gives two fields.
Node& Node::add(std::string_view name, Node value) {
  fields.push_back({std::string(name), std::move(value)});
  return fields.back().value;
}

Node& Node::push(Node value) {
  items.push_back(std::move(value));
  return items.back();
}

namespace {

bool is_scalar(const Node& node) {
  return node.kind == Node::Kind::text || node.kind == Node::Kind::number;
}

std::string scalar_text(const Node& node) {
  if (node.kind == Node::Kind::number) return std::to_string(node.number);
  return node.is_bytes ? formats::quoted(node.text) : node.text;
}

// A list of plain scalars (numbers, names) fits on one line: "a, b, c".
bool is_inline_list(const Node& node) {
  // An empty list passes, and is then written as its name and "(0):" with nothing after it.
  for (const Node& item : node.items)
    if (!is_scalar(item) || item.is_bytes) return false;
  return true;
}

// A record whose fields are all scalars fits on one line: "a 1, b 2".
bool is_flat(const Node& node) {
  if (node.kind != Node::Kind::record) return false;
  // A record without fields also passes, so write_readable_value checks for that separately before
  // writing a field's value on one line.
  for (const Field& field : node.fields)
    if (!is_scalar(field.value)) return false;
  return true;
}

std::string flat_line(const Node& node) {
  std::string line;
  for (const Field& field : node.fields) {
    if (!line.empty()) line += ", ";
    line += field.name + " " + scalar_text(field.value);
  }
  return line;
}

// Declared ahead because the two writers call each other, one level deeper for each nested node.
void write_readable_fields(std::ostream& out, const Node& node, const std::string& indent);

// Picks the most compact form that fits the value: a list of 3 and 5 named "links" becomes "links
// (2): 3, 5", while a list holding a record gets one numbered entry per item, counted from 0.
void write_readable_value(std::ostream& out, const std::string& name, const Node& value,
                          const std::string& indent) {
  if (is_scalar(value)) {
    out << indent << name << ": " << scalar_text(value) << "\n";
  } else if (value.kind == Node::Kind::list && is_inline_list(value)) {
    out << indent << name << " (" << value.items.size() << "):";
    for (std::size_t i = 0; i < value.items.size(); ++i)
      out << (i ? ", " : " ") << scalar_text(value.items[i]);
    out << "\n";
  } else if (value.kind == Node::Kind::list) {
    out << indent << name << " (" << value.items.size() << "):\n";
    for (std::size_t i = 0; i < value.items.size(); ++i) {
      const Node& item = value.items[i];
      if (is_scalar(item))
        out << indent << "  " << i << ": " << scalar_text(item) << "\n";
      else if (is_flat(item))
        out << indent << "  " << i << ": " << flat_line(item) << "\n";
      else {
        // Items are indented by two spaces, so an item's own fields go in by four to sit beneath
        // its number.
        out << indent << "  " << i << ":\n";
        write_readable_fields(out, item, indent + "    ");
      }
    }
  } else if (is_flat(value) && !value.fields.empty()) {
    out << indent << name << ": " << flat_line(value) << "\n";
  } else {
    // Reached by records with a nested list or record, and by empty ones, which leave just the
    // name and a colon.
    out << indent << name << ":\n";
    write_readable_fields(out, value, indent + "  ");
  }
}

void write_readable_fields(std::ostream& out, const Node& node, const std::string& indent) {
  for (const Field& field : node.fields) write_readable_value(out, field.name, field.value, indent);
}

}  // namespace

// The top node is treated as a record and its own name is not needed. A list or scalar passed here
// has no fields and writes nothing.
void write_readable(std::ostream& out, const Node& node) { write_readable_fields(out, node, ""); }

}  // namespace formats::report
