// filter_html: the main loop over the scan window, the tag table, the output rules, the
// anchor handling of the link recorder and the header-row table layout.
//
// Design note.
// State: one Filter per call. It holds the scan window over the input (the page's next
// bytes, which replacements may rewrite in place), the output with its own position
// count, and the text state: line length, the run of line breaks just written, list,
// bold and heading depth, the wrap text, the skip-until text of a dropped stretch
// (comment, script, style), the end-marker count, and the header-row table's withheld
// cells. The link recorder (when links are recorded) keeps whether a link is open, where
// its text began in the output and how to close it.
// One iteration, at the window's first byte, in this order (the numbers mark the steps
// in iteration()):
//   1. anchors: open a link at "<a ", or close an open one at "</a>" or by length;
//   2. the end-marker list, 3. replacements, 4. skips, 5. the end marker: only at a byte
//      that can begin one of their texts (first_bytes_); an end marker is counted once
//      at a position, and the last one stops the filter;
//   6. a dropped stretch swallows bytes up to its skip-until text;
//   7. "&" character references, 8. plain characters, 9. "<" tags through the tag table.
// Output moves: the output is written forward, except where the recorder's "links only"
// setting keeps a link list. Then each link's opening text is written at the end of the
// list so far (links_only_position), over whatever page text was written after it, and
// the list's end moves on when the link closes. The header-row layout never moves the
// output: it keeps the first row's cells in memory and writes them before later cells.
#include "plugins/common/filter_html.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pages/entities.h"
#include "platform/ascii.h"
#include "plugins/common/scan_window.h"

namespace plugin {
namespace {

// What a tag of the tag table does; see the rows below.
enum class TagAction {
  pass_through,
  dropped_block,  // comment, script, style: only the skip-until text is set
  line_break,
  paragraph,
  anchor,
  rule,
  list_item,
  definition_term,
  definition,
  list_open,
  list_close,
  superscript_open,
  superscript_close,
  row_open,
  cell_open,
  cell_close,
  row_close,
  table_open,
  table_close,
  quote_open,
  quote_close,
  heading_open,
  heading_close,
  bold_open,
  bold_close,
  preformatted_open,
  preformatted_close,
  other,
};

enum class TagCondition { none, not_link_element, heading_closed, heading_open, header_cells };

struct TagRow {
  std::string_view text;  // the window begins with it (case-blind unless exact)
  bool exact;
  TagAction action;
  TagCondition condition;
  const char* skip_until;  // set after the action; null: the action consumes by itself
};

// Compared in this order; the first row that matches (and whose condition holds) acts.
// "<P" also matches longer tag names that begin with it, and so on.
const TagRow tag_table[] = {
    {"<!--PL", true, TagAction::pass_through, TagCondition::none, nullptr},
    {"<!--", false, TagAction::dropped_block, TagCondition::none, "-->"},
    {"<SCRIPT", false, TagAction::dropped_block, TagCondition::none, "/SCRIPT>"},
    {"<STYLE", false, TagAction::dropped_block, TagCondition::none, "/STYLE>"},
    {"<BR", false, TagAction::line_break, TagCondition::none, ">"},
    // Ahead of "<P", which would take it as a paragraph.
    {"<PRE", false, TagAction::preformatted_open, TagCondition::none, ">"},
    {"</PRE", false, TagAction::preformatted_close, TagCondition::none, ">"},
    {"<P", false, TagAction::paragraph, TagCondition::none, ">"},
    {"<a", false, TagAction::anchor, TagCondition::none, ">"},
    {"<HR", false, TagAction::rule, TagCondition::none, ">"},
    {"<LI", false, TagAction::list_item, TagCondition::not_link_element, ">"},
    {"<DT", false, TagAction::definition_term, TagCondition::none, ">"},
    {"<DD", false, TagAction::definition, TagCondition::none, ">"},
    {"<OL", false, TagAction::list_open, TagCondition::none, ">"},
    {"<UL", false, TagAction::list_open, TagCondition::none, ">"},
    {"<DL", false, TagAction::list_open, TagCondition::none, ">"},
    {"</OL", false, TagAction::list_close, TagCondition::none, ">"},
    {"</UL", false, TagAction::list_close, TagCondition::none, ">"},
    {"</DL", false, TagAction::list_close, TagCondition::none, ">"},
    {"<SUP", false, TagAction::superscript_open, TagCondition::none, ">"},
    {"</SUP", false, TagAction::superscript_close, TagCondition::none, ">"},
    {"<TR", false, TagAction::row_open, TagCondition::none, ">"},
    {"<TD", false, TagAction::cell_open, TagCondition::none, ">"},
    {"<TH", false, TagAction::cell_open, TagCondition::header_cells, ">"},
    {"</TD", false, TagAction::cell_close, TagCondition::none, ">"},
    {"</TH", false, TagAction::cell_close, TagCondition::header_cells, ">"},
    {"</TR", false, TagAction::row_close, TagCondition::none, ">"},
    {"<TABLE", false, TagAction::table_open, TagCondition::none, ">"},
    {"</TABLE", false, TagAction::table_close, TagCondition::none, ">"},
    {"<BLOCKQUOTE", false, TagAction::quote_open, TagCondition::none, ">"},
    {"</BLOCKQUOTE", false, TagAction::quote_close, TagCondition::none, ">"},
    {"<H1", false, TagAction::heading_open, TagCondition::heading_closed, ">"},
    {"<H2", false, TagAction::heading_open, TagCondition::heading_closed, ">"},
    {"<H3", false, TagAction::heading_open, TagCondition::heading_closed, ">"},
    {"<H4", false, TagAction::heading_open, TagCondition::heading_closed, ">"},
    {"<H5", false, TagAction::heading_open, TagCondition::heading_closed, ">"},
    // One news site's sub-headline class (closed by any "</span"); every build has always
    // taken it as a heading, so it stays in the one table.
    {"<span class=\"storysubheadline\"", false, TagAction::heading_open,
     TagCondition::heading_closed, ">"},
    {"</H1", false, TagAction::heading_close, TagCondition::heading_open, ">"},
    {"</H2", false, TagAction::heading_close, TagCondition::heading_open, ">"},
    {"</H3", false, TagAction::heading_close, TagCondition::heading_open, ">"},
    {"</H4", false, TagAction::heading_close, TagCondition::heading_open, ">"},
    {"</H5", false, TagAction::heading_close, TagCondition::heading_open, ">"},
    {"</span", false, TagAction::heading_close, TagCondition::heading_open, ">"},
    {"<B>", false, TagAction::bold_open, TagCondition::none, ">"},
    {"</B", false, TagAction::bold_close, TagCondition::none, ">"},
};
const TagRow other_tag = {"<", false, TagAction::other, TagCondition::none, ">"};

// File endings that make an anchor a download link, looked for in this order.
const char* const download_endings[] = {".pdb", ".PDB", ".prc", ".PRC", ".zip", ".ZIP"};

// Header-row layout: 20 column titles of up to 20 characters.
constexpr int header_cell_count = 20;
constexpr int header_cell_size = 20;

// Anchors whose text runs on are closed once the output grew this much past the link start.
constexpr long link_close_at_blank = 30;
constexpr long link_close_always = 40;

bool is_white(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
using platform::lowered_ascii;
using platform::to_lower_ascii;
using platform::to_upper_ascii;
std::string_view text_of(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

// The first characters of the window from an offset, as they are and in small letters,
// so that many texts are compared at one position without reading the window again.
struct Head {
  static constexpr int capacity = 40;  // longer than every tag and entity name
  char raw[capacity];
  char small[capacity];
  int size;
  Head(const ScanWindow& window, int offset, int count)
      : size(window.copy_slots(offset, count < capacity ? count : capacity, raw)) {
    for (int i = 0; i < size; ++i) small[i] = to_lower_ascii(raw[i]);
  }
  bool matches(std::string_view text) const { return same(raw, text); }
  // `small_text` must already be in small letters.
  bool matches_blind(std::string_view small_text) const { return same(small, small_text); }
  bool same(const char* bytes, std::string_view text) const {
    if (static_cast<int>(text.size()) > size) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (bytes[i] != text[i]) return false;
    }
    return true;
  }
};

// The tag rows grouped by the small form of their second character, each group in table
// order, with their texts in small letters: only rows that can match are compared.
struct TagIndex {
  std::vector<std::string> small_texts;
  std::array<std::vector<unsigned char>, 256> rows_by_second;
  // The first four bytes of each text (small letters unless exact) and which of them
  // the text has; most rows are told apart by these alone.
  std::vector<std::uint32_t> prefixes;
  std::vector<std::uint32_t> masks;
};

// Up to four bytes as one number, the first byte lowest; missing bytes are 0.
std::uint32_t pack(const char* bytes, std::size_t count) {
  std::uint32_t packed = 0;
  for (std::size_t i = 0; i < count && i < 4; ++i) {
    packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return packed;
}

const TagIndex& tag_index() {
  static const TagIndex index = [] {
    TagIndex built;
    for (std::size_t i = 0; i < std::size(tag_table); ++i) {
      built.small_texts.push_back(lowered_ascii(tag_table[i].text));
      unsigned char second = static_cast<unsigned char>(built.small_texts[i][1]);
      built.rows_by_second[second].push_back(static_cast<unsigned char>(i));
      const std::string_view text = tag_table[i].exact ? tag_table[i].text : built.small_texts[i];
      built.prefixes.push_back(pack(text.data(), text.size()));
      built.masks.push_back(text.size() >= 4 ? 0xFFFFFFFFu : (1u << (8 * text.size())) - 1);
    }
    return built;
  }();
  return index;
}

// The entity table with its name lengths known and first halves in small letters.
struct EntityName {
  std::string small_name;
  std::string_view capital_name;  // empty when the row has one half
  unsigned char byte;
  unsigned char capital_byte;
};

constexpr int longest_entity_name = 10;

// The rows grouped by the small form of their first character, each group in table
// order: both halves of a row begin with the same letter, so only one group can match.
const std::array<std::vector<EntityName>, 256>& entity_names() {
  static const std::array<std::vector<EntityName>, 256> groups = [] {
    std::array<std::vector<EntityName>, 256> built;
    for (const pages::EntityRow* row = pages::entity_table; row->name[0]; ++row) {
      std::string small = lowered_ascii(row->name);
      built[static_cast<unsigned char>(small[0])].push_back(
          {small, text_of(row->capital_name), row->byte, row->capital_byte});
    }
    return built;
  }();
  return groups;
}

// The output stream and its position, counted here so positions cost no system call.
class Output {
 public:
  explicit Output(std::FILE* file) : file_(file) {
    long position = std::ftell(file);
    position_ = position < 0 ? 0 : position;
  }
  void put(int c) {
    putc_unlocked(c, file_);
    ++position_;
  }
  void write(std::string_view text) {
    if (text.size() < 16) {
      for (char c : text) putc_unlocked(static_cast<unsigned char>(c), file_);
    } else {
      std::fwrite(text.data(), 1, text.size(), file_);
    }
    position_ += static_cast<long>(text.size());
  }
  long position() const { return position_; }
  void move_to(long position) {
    std::fseek(file_, position, SEEK_SET);
    position_ = position;
  }

 private:
  std::FILE* file_;
  long position_;
};

class Filter {
 public:
  Filter(std::FILE* input, std::FILE* output, const FilterCall& call,
         const FilterSettings& settings, LinkRecorder* recorder)
      : window_(input, settings.window_size),
        out_(output),
        call_(call),
        settings_(settings),
        recorder_(settings.link_recording && recorder && recorder->active() ? recorder : nullptr),
        layout_(settings.header_row_layout && call.output_format != folio_format),
        wrap_text_(call.wrap_text),
        count_(call.count) {
    prepare_tables();
  }

  int run();

 private:
  enum class Step { next, go_on, stopped };

  // Output primitives.
  void put_single(int c);
  void write_indentation();
  void write_character(int c);
  // A character a reference stood for, written once the reference is consumed.
  void reference_character(int c);
  bool inside_text_attribute() const;
  void line_break();
  void conditional_break();
  void consume(int count) {
    window_.slide(count);
    ++position_id_;
  }
  bool link_open() const { return recorder_ && recorder_->link_open; }

  // Main loop steps.
  Step iteration();
  void anchor_start();
  void anchor_end();
  Step end_marker_list();
  void replacements();
  void skips();
  Step end_marker();
  Step dropped_stretch();
  Step character_reference();
  void plain_character(int c);
  void preformatted_white(int c);
  void write_run();
  void tag();
  void act(TagAction action);
  void pass_through();
  void download_link_check();
  void list_marker(std::string_view marker, bool whole);

  // Header-row layout versions of the table tags.
  void layout_row_open();
  void layout_cell_open();
  void layout_cell_close();
  void layout_row_close();

  void prepare_tables();
  void start_stretch(std::string_view until) {
    skip_until_ = until;
    const unsigned char first =
        static_cast<unsigned char>(to_lower_ascii(static_cast<unsigned char>(until[0])));
    if (first != stretch_first_) {
      stretch_first_ = first;
      stretch_stops_ = first_bytes_;
      stretch_stops_[first] = true;
      stretch_stops_[static_cast<unsigned char>(to_upper_ascii(first))] = true;
      if (recorder_) stretch_stops_['<'] = true;  // anchors are taken even inside a stretch
    }
  }
  Step stop_after(std::size_t length) {
    window_.position_stream(static_cast<int>(length));
    return Step::stopped;
  }

  ScanWindow window_;
  Output out_;
  const FilterCall& call_;
  const FilterSettings& settings_;
  LinkRecorder* recorder_;
  bool layout_;

  long line_length_ = 0;  // long: a page may hold one very long line
  int break_run_ = 0;
  bool blank_ = false;
  int cell_count_ = 0;
  int list_depth_ = 0;
  int bold_depth_ = 0;
  bool heading_ = false;
  int preformatted_depth_ = 0;       // open <pre> elements
  bool preformatted_start_ = false;  // nothing read yet since "<pre>"
  const char* wrap_text_;
  std::string_view skip_until_;  // empty: nothing is being dropped
  // Bytes at which a dropped stretch must be looked at one character at a time: the
  // first byte of its skip-until text and every byte of first_bytes_.
  std::array<bool, 256> stretch_stops_{};
  int stretch_first_ = -1;  // the skip-until byte that stretch_stops_ was made for
  // Bytes that end a run of ordinary visible characters written at once.
  std::array<bool, 256> text_stops_{};
  int count_;

  // An end marker is counted once at a position, even when the iteration consumed nothing.
  long position_id_ = 0;
  long counted_at_ = -1;
  bool may_count_ = true;

  // Bytes that can begin an end marker, replacement pattern or skip "from" text; for any
  // other byte steps 2 to 5 cannot match.
  std::array<bool, 256> first_bytes_{};
  // The call's tables, with empty entries left out (an empty text never matches).
  std::string_view end_marker_;
  std::vector<std::string_view> end_markers_;
  std::vector<std::pair<std::string_view, std::string_view>> replacements_;
  std::vector<std::pair<std::string_view, std::string_view>> skips_;

  std::array<std::array<char, header_cell_size + 1>, header_cell_count> header_cells_{};
  int row_number_ = 0;
  int cell_number_ = 0;
  int write_position_ = -1;
};

void Filter::prepare_tables() {
  end_marker_ = text_of(call_.end_marker);
  for (const char* const* entry = call_.end_markers; entry && *entry; ++entry) {
    if (**entry) end_markers_.emplace_back(*entry);
  }
  for (const char* const* pair = call_.replacements; pair && pair[0]; pair += 2) {
    if (*pair[0]) replacements_.emplace_back(pair[0], text_of(pair[1]));
  }
  for (const char* const* pair = call_.skips; pair && pair[0]; pair += 2) {
    if (*pair[0]) skips_.emplace_back(pair[0], text_of(pair[1]));
  }
  auto add = [this](std::string_view text) {
    if (text.empty()) return;
    unsigned char c = static_cast<unsigned char>(text[0]);
    first_bytes_[c] = true;
    first_bytes_[static_cast<unsigned char>(to_lower_ascii(c))] = true;
    first_bytes_[static_cast<unsigned char>(to_upper_ascii(c))] = true;
  };
  add(end_marker_);
  for (std::string_view entry : end_markers_) add(entry);
  for (const auto& pair : replacements_) add(pair.first);
  for (const auto& pair : skips_) add(pair.first);
  text_stops_ = first_bytes_;
  // ('"' too: inside a TEXT value it is written otherwise)
  for (unsigned char c : {'<', '&', ' ', '\t', '\n', '\r', '\xa0', '"'}) text_stops_[c] = true;
}

// A byte written singly: recorded into the current header cell and, while that cell is
// being recorded, withheld from the output (header-row layout only).
inline void Filter::put_single(int c) {
  if (layout_ && row_number_ == 0 && write_position_ != -1) {
    if (cell_number_ < header_cell_count && write_position_ >= 0 &&
        write_position_ < header_cell_size) {
      header_cells_[cell_number_][write_position_++] = static_cast<char>(c);
      header_cells_[cell_number_][write_position_] = '\0';
    }
    return;
  }
  out_.put(c);
}

void Filter::write_indentation() {
  static constexpr std::string_view blanks = "                                                  ";
  int level = cell_count_ + list_depth_;
  std::size_t width = static_cast<std::size_t>(indentation_groups(settings_, level)) * 3;
  while (width > 0) {
    std::size_t piece = width < blanks.size() ? width : blanks.size();
    out_.write(blanks.substr(0, piece));
    width -= piece;
  }
}

// The text goes into a TEXT="..." value (a heading's, the page title's) exactly when the
// wrap continuation reopens one.
bool Filter::inside_text_attribute() const {
  if (!wrap_text_) return false;
  std::string_view wrap(wrap_text_);
  return wrap.size() >= 6 && wrap.substr(wrap.size() - 6) == "TEXT=\"";
}

// A "<" that a reference stood for ("&lt;HEADER ...&gt;") is the page's text: where a
// markup tag's name follows (or a numeric reference, the only kind that spells an ASCII
// letter), a blank after it keeps the reader from taking it for a tag.
void Filter::reference_character(int c) {
  write_character(c);
  if (c != '<' || call_.output_format != doc_markup_format) return;
  bool tag_like = false;
  if (window_.at(0) == '&' && window_.at(1) == '#') {
    bool hex = window_.at(2) == 'x' || window_.at(2) == 'X';
    long value = 0;
    for (int at = hex ? 3 : 2; at < 12; ++at) {
      int digit = hex ? platform::hex_digit_value(static_cast<char>(window_.at(at)))
                      : (is_digit(window_.at(at)) ? window_.at(at) - '0' : -1);
      if (digit < 0) break;
      value = value * (hex ? 16 : 10) + digit;
    }
    tag_like = (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z');
  }
  for (std::string_view name : doc_markup_tag_names)
    tag_like = tag_like || window_.matches_at(0, name, false);
  if (tag_like) write_character(' ');
}

void Filter::write_character(int c) {
  preformatted_start_ = false;
  if (line_length_ == 0) write_indentation();
  // A double quote would end the TEXT value it stands in.
  if (c == '"' && inside_text_attribute()) c = '\'';
  if (!(link_open() && (c == '\r' || c == '\n' || c == '"'))) put_single(c);
  ++line_length_;
  break_run_ = 0;
  blank_ = false;
}

void Filter::line_break() {
  if (!link_open()) {
    put_single('\r');
    put_single('\n');
  }
  line_length_ = 0;
  ++break_run_;
  blank_ = true;
}

void Filter::conditional_break() {
  if (line_length_ > 0 || break_run_ < 2) line_break();
}

int Filter::run() {
  int result = -1;
  while (!window_.at_end()) {
    if (iteration() == Step::stopped) {
      result = 0;
      break;
    }
  }
  // A link still open when the page ends is closed here, so its markup stays whole.
  if (link_open()) anchor_end();
  return result;
}

Filter::Step Filter::iteration() {
  // 1. Anchors, while links are recorded.
  if (recorder_) {
    if (!recorder_->link_open && window_.begins_with("<a ")) {
      anchor_start();
      if (window_.at_end()) return Step::next;
    } else if (recorder_->link_open) {
      long grown = out_.position() - recorder_->link_start;
      if (window_.begins_with("</a>") || (grown > link_close_at_blank && window_.at(0) == ' ') ||
          grown > link_close_always) {
        anchor_end();
      }
    }
  }
  may_count_ = counted_at_ != position_id_;
  if (first_bytes_[static_cast<unsigned char>(window_.at(0))]) {
    if (end_marker_list() == Step::stopped) return Step::stopped;  // 2.
    replacements();                                                // 3.
    skips();                                                       // 4.
    if (window_.at_end()) return Step::next;
    if (end_marker() == Step::stopped) return Step::stopped;  // 5.
  }
  if (dropped_stretch() == Step::next) return Step::next;  // 6.
  int c = window_.at(0);
  if (c == '&' && character_reference() == Step::next) return Step::next;  // 7.
  if (c == '<') {
    tag();  // 9.
    return Step::next;
  }
  plain_character(window_.at(0));  // 8.
  return Step::next;
}

Filter::Step Filter::end_marker_list() {
  if (!may_count_) return Step::go_on;
  for (std::string_view entry : end_markers_) {
    if (!window_.begins_with(entry)) continue;
    if (count_ <= 1) return stop_after(entry.size());
    --count_;
    counted_at_ = position_id_;
  }
  return Step::go_on;
}

void Filter::replacements() {
  for (const auto& [pattern, replacement] : replacements_) {
    if (window_.begins_with(pattern))
      window_.replace_front(static_cast<int>(pattern.size()), replacement);
  }
}

void Filter::skips() {
  for (const auto& [from, to] : skips_) {
    if (!window_.begins_with(from)) continue;
    consume(static_cast<int>(from.size()));
    // An empty "to" is found at once: only the "from" text is dropped.
    while (!to.empty() && !window_.at_end() && !window_.begins_with(to)) consume(1);
  }
}

Filter::Step Filter::end_marker() {
  if (!may_count_ || end_marker_.empty() || !window_.begins_with(end_marker_)) return Step::go_on;
  if (count_ <= 1) return stop_after(end_marker_.size());
  --count_;
  counted_at_ = position_id_;
  return Step::go_on;
}

Filter::Step Filter::dropped_stretch() {
  if (skip_until_.empty()) return Step::go_on;
  std::string_view until = skip_until_;
  if (to_lower_ascii(window_.at(0)) == to_lower_ascii(static_cast<unsigned char>(until[0])) &&
      window_.begins_with(until)) {
    consume(static_cast<int>(until.size()));
    skip_until_ = {};
  } else if (link_open()) {
    consume(1);  // the anchor-end rules look at every position of an open link
  } else {
    // Steps 1 to 5 do nothing at characters that begin no marker, so a run of them is
    // dropped at once.
    consume(std::max(1, window_.leading_without(stretch_stops_.data())));
  }
  return Step::next;
}

Filter::Step Filter::character_reference() {
  // "&#" with three or two digits and ";": the number is the byte.
  if (window_.at(1) == '#' && is_digit(window_.at(2)) && is_digit(window_.at(3))) {
    if (is_digit(window_.at(4)) && window_.at(5) == ';') {
      int value = (window_.at(2) - '0') * 100 + (window_.at(3) - '0') * 10 + (window_.at(4) - '0');
      // Values above 255 have no single byte: they are read below, as every other number.
      if (value <= 255) {
        consume(6);
        if (value != 0) reference_character(value);
        return Step::next;
      }
    }
    if (window_.at(4) == ';') {
      int value = (window_.at(2) - '0') * 10 + (window_.at(3) - '0');
      consume(5);
      if (value != 0) reference_character(value);
      return Step::next;
    }
  }
  if (window_.matches_at(1, "nbsp;", false)) {
    consume(5);  // the ";" that is left is taken as a blank by step 8
    plain_character(' ');
    return Step::next;
  }
  const Head after(window_, 1, longest_entity_name);
  const int first = after.size > 0 ? to_lower_ascii(static_cast<unsigned char>(after.raw[0])) : 0;
  for (const EntityName& row : entity_names()[static_cast<unsigned char>(first)]) {
    bool capital = !row.capital_name.empty();
    if (capital && after.matches(row.capital_name)) {
      consume(static_cast<int>(row.capital_name.size()) + 1);
      reference_character(row.capital_byte);
      return Step::next;
    }
    if (after.matches_blind(row.small_name)) {
      consume(static_cast<int>(row.small_name.size()) + 1);
      reference_character(bold_depth_ > 0 && capital ? row.capital_byte : row.byte);
      return Step::next;
    }
  }
  // Every other reference, a number in either base or a name of HTML5's list, is its
  // character: its byte, or the handheld's spelling of it.
  const Head whole(window_, 0, Head::capacity);
  std::string bytes;
  std::string_view head(whole.raw, static_cast<std::size_t>(whole.size));
  if (std::size_t length = pages::other_reference(head, bytes)) {
    consume(static_cast<int>(length));
    for (char byte : bytes) reference_character(static_cast<unsigned char>(byte));
    return Step::next;
  }
  // References of six or seven characters that nothing reads are dropped.
  if (window_.at(1) == '#') {
    if (window_.at(5) == ';') {
      consume(6);
      return Step::next;
    }
    if (window_.at(6) == ';') {
      consume(7);
      return Step::next;
    }
  }
  return Step::go_on;
}

// Step 8: white space collapses to one blank (or wraps); other characters are written,
// small letters as capitals inside bold text. Inside <pre> white space stays (see
// preformatted_white).
void Filter::plain_character(int c) {
  if (preformatted_depth_ > 0 && is_white(c)) {
    preformatted_white(c);
  } else if (is_white(c)) {
    if (wrap_text_ && line_length_ > call_.wrap_width) {
      out_.write(wrap_text_);
      line_length_ = 1;
      break_run_ = 0;
      blank_ = true;
    } else if (!blank_) {
      put_single(' ');
      ++line_length_;
      break_run_ = 0;
      blank_ = true;
    }
  } else {
    write_character(bold_depth_ > 0 ? to_upper_ascii(c) : c);
    if (!layout_ && bold_depth_ == 0 && !link_open()) {
      consume(1);
      write_run();
      return;
    }
  }
  consume(1);
}

// White space inside <pre>: a line feed is a line break (the one right after "<pre>"
// excepted, as browsers have it), a CR nothing, each blank a blank and a tab blanks to the
// next column of eight; a blank past the wrap width is still wrapped.
void Filter::preformatted_white(int c) {
  bool first = preformatted_start_;
  preformatted_start_ = false;
  if (c == '\n') {
    if (!first) line_break();
  } else if (c == '\r') {
    preformatted_start_ = first;
  } else if (wrap_text_ && line_length_ > call_.wrap_width) {
    out_.write(wrap_text_);
    line_length_ = 1;
    break_run_ = 0;
    blank_ = true;
  } else {
    long blanks = c == '\t' ? 8 - line_length_ % 8 : 1;
    for (long i = 0; i < blanks; ++i) write_character(' ');
    blank_ = true;
  }
}

// The ordinary characters after a visible one go out as one piece, with the same counts
// as one at a time: visible characters that begin no marker, and single blanks between
// them while no wrap text is set (such a blank is written as it stands).
void Filter::write_run() {
  std::string_view text = window_.text();
  const bool blanks = !wrap_text_ && !first_bytes_[' '];
  std::size_t length = 0;
  while (length < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[length]);
    if (!text_stops_[c]) {
      ++length;
    } else if (c == ' ' && blanks && length + 1 < text.size() &&
               !text_stops_[static_cast<unsigned char>(text[length + 1])]) {
      length += 2;
    } else {
      break;
    }
  }
  if (length == 0) return;
  out_.write(text.substr(0, length));
  line_length_ += static_cast<long>(length);
  consume(static_cast<int>(length));
}

void Filter::tag() {
  const TagRow* match = &other_tag;
  const TagIndex& index = tag_index();
  const unsigned char second =
      static_cast<unsigned char>(to_lower_ascii(window_.at(1) == end_mark ? 0 : window_.at(1)));
  const std::vector<unsigned char>& candidates = index.rows_by_second[second];
  char first_bytes[4] = {};
  const int held = window_.copy_slots(0, 4, first_bytes);
  const std::uint32_t raw_prefix = pack(first_bytes, static_cast<std::size_t>(held));
  for (int i = 0; i < held; ++i) first_bytes[i] = to_lower_ascii(first_bytes[i]);
  const std::uint32_t small_prefix = pack(first_bytes, static_cast<std::size_t>(held));
  for (unsigned char i : candidates) {
    const TagRow& row = tag_table[i];
    if (((row.exact ? raw_prefix : small_prefix) & index.masks[i]) != index.prefixes[i]) continue;
    if (row.text.size() > 4) {
      const Head head(window_, 0, static_cast<int>(row.text.size()));
      if (!(row.exact ? head.matches(row.text) : head.matches_blind(index.small_texts[i])))
        continue;
    }
    bool holds = true;
    switch (row.condition) {
      case TagCondition::none:
        break;
      case TagCondition::not_link_element:
        holds = to_lower_ascii(window_.at(3)) != 'n';
        break;
      case TagCondition::heading_closed:
        holds = !heading_;
        break;
      case TagCondition::heading_open:
        holds = heading_;
        break;
      case TagCondition::header_cells:
        holds = settings_.th_as_td;
        break;
    }
    if (holds) {
      match = &row;
      break;
    }
  }
  act(match->action);
  if (match->skip_until) start_stretch(match->skip_until);
}

void Filter::list_marker(std::string_view marker, bool whole) {
  if (line_length_ == 0) write_indentation();
  if (whole) {
    out_.write(marker);
  } else {
    for (char c : marker) put_single(static_cast<unsigned char>(c));
  }
  line_length_ += 2;
  break_run_ = 0;
  blank_ = false;
}

void Filter::act(TagAction action) {
  switch (action) {
    case TagAction::pass_through:
      pass_through();
      break;
    case TagAction::dropped_block:
      break;
    case TagAction::line_break:
      conditional_break();
      break;
    case TagAction::paragraph:
      conditional_break();
      conditional_break();
      break;
    case TagAction::anchor:
      download_link_check();
      break;
    case TagAction::rule:
      conditional_break();
      out_.write(text_of(call_.rule_text));
      line_length_ = 0;
      ++break_run_;
      blank_ = true;
      break;
    case TagAction::list_item:
      conditional_break();
      list_marker("\x95 ", true);
      break;
    case TagAction::definition_term:
      conditional_break();
      conditional_break();
      list_marker("\x9b ", false);
      break;
    case TagAction::definition:
      conditional_break();
      conditional_break();
      list_marker("\xbb ", false);
      break;
    case TagAction::list_open:
      ++list_depth_;
      conditional_break();
      conditional_break();
      break;
    case TagAction::list_close:
      --list_depth_;
      conditional_break();
      conditional_break();
      break;
    case TagAction::superscript_open:
    case TagAction::superscript_close:
      put_single(action == TagAction::superscript_open ? '(' : ')');
      ++line_length_;
      break_run_ = 0;
      blank_ = false;
      break;
    case TagAction::row_open:
      if (layout_) {
        layout_row_open();
      } else {
        cell_count_ = 0;
        conditional_break();
      }
      break;
    case TagAction::cell_open:
      if (layout_) {
        layout_cell_open();
      } else {
        ++cell_count_;
        conditional_break();
      }
      break;
    case TagAction::cell_close:
      if (layout_) layout_cell_close();
      break;
    case TagAction::row_close:
      if (layout_) layout_row_close();
      break;
    case TagAction::table_open:
      if (layout_) {
        row_number_ = 0;
      } else {
        conditional_break();
      }
      break;
    case TagAction::table_close:
      if (layout_) {
        row_number_ = 0;
        write_position_ = -1;
      }
      conditional_break();
      conditional_break();
      break;
    case TagAction::quote_open:
      ++list_depth_;
      break;
    case TagAction::quote_close:
      --list_depth_;
      break;
    case TagAction::heading_open:
      conditional_break();
      conditional_break();
      out_.write(text_of(call_.heading_start));
      line_length_ = 1;
      break_run_ = 0;
      blank_ = true;
      heading_ = true;
      wrap_text_ = call_.heading_continuation ? call_.heading_continuation : "";
      break;
    case TagAction::heading_close:
      out_.write(text_of(call_.heading_end));
      conditional_break();
      heading_ = false;
      wrap_text_ = nullptr;
      break;
    case TagAction::preformatted_open:
      conditional_break();
      conditional_break();
      ++preformatted_depth_;
      preformatted_start_ = true;
      break;
    case TagAction::preformatted_close:
      if (preformatted_depth_ > 0) --preformatted_depth_;
      conditional_break();
      conditional_break();
      break;
    case TagAction::bold_open:
      ++bold_depth_;
      break;
    case TagAction::bold_close:
      if (bold_depth_ > 0) --bold_depth_;
      break;
    case TagAction::other:
      break;
  }
}

// "<!--PL": the comment's content reaches the output unchanged.
void Filter::pass_through() {
  consume(6);
  while (!window_.at_end() && !window_.begins_with("-->")) {
    int c = window_.at(0);
    if (!(link_open() && (c == '\r' || c == '\n' || c == '"'))) put_single(c);
    consume(1);
  }
  consume(3);
}

// An anchor to a handheld file or archive is shown with its address in brackets.
void Filter::download_link_check() {
  int close = window_.find('>');
  if (close < 0) return;
  std::string_view tag = window_.text().substr(0, static_cast<std::size_t>(close));
  bool download = false;
  for (const char* ending : download_endings) {
    if (tag.find(ending) != std::string_view::npos) {
      download = true;
      break;
    }
  }
  if (!download) return;
  while (!window_.at_end() && !window_.begins_with("href=") && window_.at(0) != '>') consume(1);
  if (!window_.begins_with("href=")) return;
  if (line_length_ > 0) line_break();
  // The brackets go through the write-a-character rule like the address, so the
  // indentation comes before "[" rather than inside the brackets.
  write_character('[');
  for (;;) {
    replacements();
    int c = window_.at(0);
    if (c == end_mark || c == '>' || c <= 32) break;
    write_character(c);
    consume(1);
  }
  write_character(']');
  conditional_break();
  conditional_break();
}

// Header-row layout: the first row of a table gives column titles that label the cells
// of the rows below; its own text is withheld.
void Filter::layout_row_open() {
  cell_count_ = 0;
  if (row_number_ > 0) conditional_break();
}

void Filter::layout_cell_open() {
  if (row_number_ > 0) {
    ++cell_count_;
    conditional_break();
  }
  if (cell_number_ >= header_cell_count) return;
  auto& cell = header_cells_[cell_number_];
  if (row_number_ == 0) {
    cell[0] = '\0';
    write_position_ = 0;
  } else if (cell[0] != '\0') {
    out_.write(cell.data());
    put_single('\t');
  }
}

void Filter::layout_cell_close() {
  ++cell_number_;
  write_position_ = -1;
}

void Filter::layout_row_close() {
  if (row_number_ > 0) put_single('\n');
  ++row_number_;
  cell_number_ = 0;
  write_position_ = -1;
}

// Link recorder hooks: an anchor with an accepted address opens a link ...
void Filter::anchor_start() {
  while (!window_.at_end() && !window_.begins_with("href=") && window_.at(0) != '>') consume(1);
  if (!window_.begins_with("href=")) {
    consume(1);
    return;
  }
  consume(5);
  int delimiter = ' ';
  if (window_.at(0) == '"' || window_.at(0) == '\'') {
    delimiter = window_.at(0);
    consume(1);
  }
  const int limit = window_.size() - 1;
  std::string address;
  for (int c = window_.at(0); c != end_mark && c != delimiter && c != '>' && c != '\r' &&
                              c != '\n' && static_cast<int>(address.size()) < limit;
       c = window_.at(0)) {
    address += static_cast<char>(c);
    consume(1);
  }
  for (int skipped = 0; skipped < limit && !window_.at_end() && window_.at(0) != '>'; ++skipped) {
    consume(1);
  }
  consume(1);
  std::size_t hash = address.find('#');
  if (hash != std::string::npos) address.resize(hash);

  LinkTexts texts;
  if (record_link(*recorder_, address, window_.text(), texts) == 0) return;

  const bool links_only = recorder_->settings.links_only;
  if (heading_) out_.write(text_of(call_.heading_end));
  if (links_only) out_.move_to(recorder_->links_only_position);
  if (links_only || (line_length_ > 0 && recorder_->settings.output_format == doc_markup_format))
    out_.put('\n');
  out_.write(texts.opening);
  line_length_ += static_cast<long>(texts.opening.size());
  if (links_only) recorder_->links_only_position = out_.position();
  recorder_->link_start = out_.position();
  recorder_->link_open = true;
  recorder_->closing_text = texts.closing;
  recorder_->alternative_text = texts.alternative;
}

// ... which closes at "</a>", or by length.
void Filter::anchor_end() {
  if (out_.position() == recorder_->link_start) {
    for (char c : recorder_->alternative_text) {
      if (c != '\r' && c != '\n' && c != '"') out_.put(static_cast<unsigned char>(c));
      ++line_length_;
    }
  }
  recorder_->link_open = false;
  out_.write(recorder_->closing_text);
  line_length_ += static_cast<long>(recorder_->closing_text.size());
  if (recorder_->settings.links_only) {
    recorder_->links_only_position = out_.position();
    heading_ = false;
    wrap_text_ = nullptr;
  } else if (heading_) {
    out_.write(text_of(call_.heading_start));
  }
}

}  // namespace

int filter_html(std::FILE* input, std::FILE* output, const FilterCall& call,
                const FilterSettings& settings, LinkRecorder* recorder) {
  if (!input || !output) return -1;
  Filter filter(input, output, call, settings, recorder);
  return filter.run();
}

}  // namespace plugin
