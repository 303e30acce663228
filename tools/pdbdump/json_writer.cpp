// Writing the report tree as JSON, over nlohmann_json.
#include "tools/pdbdump/json_writer.h"

#include <nlohmann/json.hpp>

#include "platform/text_translation.h"

namespace pdbdump {
namespace {

using formats::report::Field;
using formats::report::Node;

// Handheld bytes as a JSON string: UTF-8 as --text shows them, the writer escaping the
// controls (so the string is valid JSON whatever the database holds).
std::string json_text(std::string_view bytes) { return platform::handheld_to_utf8(bytes); }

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
  for (const Field& field : node.fields) record[json_text(field.name)] = json_node(field.value);
  return record;
}

}  // namespace

void write_json(std::ostream& out, const Node& node) { out << json_node(node).dump() << '\n'; }

}  // namespace pdbdump
