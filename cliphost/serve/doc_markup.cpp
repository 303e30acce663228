// Reading the doc markup's tags.
#include "cliphost/serve/doc_markup.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cliphost::serve {
namespace {

constexpr std::string_view markup_tags[] = {"HEADER", "HRULE", "LINK", "LABEL", "BOOKMARK"};

bool is_name_character(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

// Reads the doc markup's tags in time linear in the text, however many tags are left
// unclosed: where the scan of a tag's attributes stops (a blank, "=", ">", a quote) is
// looked up in tables made once, and where each attribute's scan ends is remembered, so
// no stretch of the text is read again for a later "<".
class TagReader {
 public:
  explicit TagReader(std::string_view text)
      : text_(text),
        key_stops_(stops(text, " =>")),
        value_stops_(stops(text, " >")),
        quotes_(stops(text, "\"")),
        ends_(text.size() + 1, unknown) {}

  // The tag at `at` (a "<"), when it is one of the doc markup's and ends with ">".
  std::optional<MarkupTag> read(std::size_t at) {
    std::size_t name_end = at + 1;
    while (name_end < text_.size() && is_name_character(text_[name_end])) ++name_end;
    std::string_view name = text_.substr(at + 1, name_end - at - 1);
    if (std::find(std::begin(markup_tags), std::end(markup_tags), name) == std::end(markup_tags))
      return std::nullopt;
    std::size_t end = tag_end(name_end);
    if (end == none) return std::nullopt;
    MarkupTag tag{std::string(name), {}, end};
    for (std::size_t position = skip_blanks(name_end); text_[position] != '>';
         position = skip_blanks(attribute_end(position, &tag.attributes))) {
    }
    return tag;
  }

 private:
  static constexpr std::uint32_t unknown = 0xFFFFFFFF, none = 0xFFFFFFFE;

  // For each position, the first at or after it that holds one of `bytes` (the text's
  // size when none does).
  static std::vector<std::uint32_t> stops(std::string_view text, std::string_view bytes) {
    std::vector<std::uint32_t> next(text.size() + 1);
    next[text.size()] = static_cast<std::uint32_t>(text.size());
    for (std::size_t i = text.size(); i-- > 0;)
      next[i] = bytes.find(text[i]) != std::string_view::npos ? static_cast<std::uint32_t>(i)
                                                              : next[i + 1];
    return next;
  }

  std::size_t skip_blanks(std::size_t position) const {
    while (position < text_.size() && text_[position] == ' ') ++position;
    return position;
  }

  // Just past the attribute at `position` (a key, maybe "=" and a value), or `none` when
  // its quoted value never closes; its key and value go into `attributes`.
  std::size_t attribute_end(std::size_t position, Attributes* attributes) const {
    std::size_t key_end = key_stops_[position];
    std::string key(text_.substr(position, key_end - position));
    std::size_t end = key_end;
    std::string_view value;
    if (end < text_.size() && text_[end] == '=') {
      ++end;
      if (end < text_.size() && text_[end] == '"') {
        std::size_t close = quotes_[end + 1];
        if (close >= text_.size()) return none;
        value = text_.substr(end + 1, close - end - 1);
        end = close + 1;
      } else {
        std::size_t value_end = value_stops_[end];
        value = text_.substr(end, value_end - end);
        end = value_end;
      }
    }
    if (attributes) (*attributes)[key] = std::string(value);
    return end;
  }

  // Just past the ">" of a tag whose attributes start at `position`, or `none`. Every
  // attribute start passed on the way learns the answer.
  std::size_t tag_end(std::size_t position) {
    std::vector<std::size_t> passed;
    std::size_t end = none;
    for (;;) {
      position = skip_blanks(position);
      if (position >= text_.size()) break;
      if (ends_[position] != unknown) {
        end = ends_[position];
        break;
      }
      passed.push_back(position);
      if (text_[position] == '>') {
        end = position + 1;
        break;
      }
      position = attribute_end(position, nullptr);
      if (position == none) break;
    }
    for (std::size_t start : passed) ends_[start] = static_cast<std::uint32_t>(end);
    return end;
  }

  std::string_view text_;
  std::vector<std::uint32_t> key_stops_, value_stops_, quotes_, ends_;
};

}  // namespace

std::string attribute_value(const MarkupTag& tag, const std::string& name) {
  auto found = tag.attributes.find(name);
  return found == tag.attributes.end() ? std::string() : found->second;
}

void read_doc_markup(std::string_view text, const std::function<void(std::string_view)>& on_text,
                     const std::function<void(const MarkupTag&)>& on_tag) {
  TagReader tags(text);
  std::size_t run = 0;  // where the text not yet handed on starts
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    std::optional<MarkupTag> tag = tags.read(at);
    if (!tag) continue;
    if (at > run) on_text(text.substr(run, at - run));
    on_tag(*tag);
    run = tag->end;
    at = tag->end - 1;
  }
  if (run < text.size()) on_text(text.substr(run));
}

}  // namespace cliphost::serve
