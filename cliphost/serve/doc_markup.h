// The doc markup of the maker's reader (HEADER, HRULE, LINK, LABEL, BOOKMARK) read out
// of a doc's text, for the pages that draw it (the handheld view, the preview).
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace cliphost::serve {

using Attributes = std::map<std::string, std::string>;

struct MarkupTag {
  std::string name;       // "HEADER", "HRULE", "LINK", "LABEL" or "BOOKMARK"
  Attributes attributes;  // a bare word (INLINE) has an empty value
  std::size_t end = 0;    // just past the ">"
};

// The attribute's value, or empty.
std::string attribute_value(const MarkupTag& tag, const std::string& name);

// Walks `text` in order: the bytes between tags go to `on_text` (a run at a time), each
// markup tag to `on_tag`. Other tags, and a tag without its ">", are text. Takes time
// linear in the text, however many tags are left unclosed.
void read_doc_markup(std::string_view text, const std::function<void(std::string_view)>& on_text,
                     const std::function<void(const MarkupTag&)>& on_tag);

}  // namespace cliphost::serve
