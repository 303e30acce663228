// Rendering the inspector's tree for people and for scripts.
#include "tools/pdbdump/report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "formats/shown_text.h"
#include "platform/text_translation.h"

namespace pdbdump {

// For text that may be printed as it stands; the readable writer puts no quotes or escapes around
// it.
Node Node::of_text(std::string_view value) {
  Node node;
  node.kind = Kind::text;
  node.text = value;
  return node;
}

// The flag matters to the readable writer, which quotes and escapes such text and gives it a line
// of its own in a list. The JSON writer ignores it, as it escapes strings anyway.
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

// Relies on a default-constructed node being a record.
Node Node::record() { return Node(); }

// The result refers into this node's fields, so a child can be filled in place. Finish with it
// before adding a sibling, which may move the stored fields.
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
  // One item of raw bytes puts the whole list on separate lines. An empty list passes and prints
  // as "links (0):".
  for (const Node& item : node.items)
    if (!is_scalar(item) || item.is_bytes) return false;
  return true;
}

// A record whose fields are all scalars fits on one line: "a 1, b 2".
bool is_flat(const Node& node) {
  // Raw bytes are allowed here, unlike in an inline list. A record without fields also passes, so
  // callers that need content must check for it.
  if (node.kind != Node::Kind::record) return false;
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

// Declared ahead because values and fields call each other for nested records.
void write_readable_fields(std::ostream& out, const Node& node, const std::string& indent);

// Picks the most compact form that fits: scalar, inline list, indexed list, one-line record, then
// an indented block.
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
        out << indent << "  " << i << ":\n";
        // Four more spaces: two for the index line and two to set the fields below it.
        write_readable_fields(out, item, indent + "    ");
      }
    }
  } else if (is_flat(value) && !value.fields.empty()) {
    // Gives lines such as "geometry: X 5, Y 15". An empty record goes to the last branch and
    // prints its name and a colon.
    out << indent << name << ": " << flat_line(value) << "\n";
  } else {
    out << indent << name << ":\n";
    write_readable_fields(out, value, indent + "  ");
  }
}

void write_readable_fields(std::ostream& out, const Node& node, const std::string& indent) {
  for (const Field& field : node.fields) write_readable_value(out, field.name, field.value, indent);
}

// Handheld bytes as a JSON string: UTF-8 as --text shows them, the writer escaping the
// controls (so the string is valid JSON whatever the database holds).
std::string json_text(std::string_view bytes) { return platform::handheld_to_utf8(bytes); }

// Builds the JSON tree depth first; the ordered type keeps the fields in the order they were
// added.
nlohmann::ordered_json json_node(const Node& node) {
  switch (node.kind) {
    case Node::Kind::text:
      return json_text(node.text);
    case Node::Kind::number:
      return node.number;
    case Node::Kind::list: {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (const Node& item : node.items) list.push_back(json_node(item));
      return list;
    }
    case Node::Kind::record:
      break;
  }
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  // Names are converted as well as values, since the library's dump throws on invalid UTF-8. A
  // repeated name would overwrite the earlier value here, while the readable form prints both.
  for (const Field& field : node.fields) record[json_text(field.name)] = json_node(field.value);
  return record;
}

}  // namespace

// The top node has no name, so its fields start at the left margin.
void write_readable(std::ostream& out, const Node& node) { write_readable_fields(out, node, ""); }

void write_json(std::ostream& out, const Node& node) { out << json_node(node).dump() << '\n'; }

}  // namespace pdbdump
