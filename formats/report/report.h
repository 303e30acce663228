// A database's report: a small tree of named fields, lists and values, and its writer
// for people (indented "name: value" lines).
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace formats::report {

struct Field;

struct Node {
  enum class Kind { text, number, list, record } kind = Kind::record;
  std::string text;
  bool is_bytes = false;  // text from the database itself: shown quoted to people
  std::int64_t number = 0;
  std::vector<Node> items;    // list
  std::vector<Field> fields;  // record, in order

  static Node of_text(std::string_view value);
  static Node of_bytes(std::string_view value);
  static Node of_number(std::int64_t value);
  static Node list();
  static Node record();

  Node& add(std::string_view name, Node value);  // record: appends a field, returns it
  // (defined below Field, which must be complete where a Node is destroyed)
  Node& add(std::string_view name, std::string_view value);
  Node& add(std::string_view name, const char* value);
  Node& add(std::string_view name, std::int64_t value);
  Node& push(Node value);  // list: appends an item, returns it
};

struct Field {
  std::string name;
  Node value;
};

inline Node& Node::add(std::string_view name, std::string_view value) {
  return add(name, of_text(value));
}
inline Node& Node::add(std::string_view name, const char* value) {
  return add(name, of_text(value));
}
inline Node& Node::add(std::string_view name, std::int64_t value) {
  return add(name, of_number(value));
}

void write_readable(std::ostream& out, const Node& node);

}  // namespace formats::report
