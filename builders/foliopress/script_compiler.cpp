// The text-resource pass and the object pass: object and field lines, text fields with
// their continuation lines, and the diagnostics each pass prints for its own objects.
#include "builders/foliopress/script_compiler.h"

#include <limits>
#include <optional>
#include <string>

#include "builders/foliopress/expression.h"
#include "builders/foliopress/folio_object.h"
#include "builders/foliopress/line_reader.h"
#include "builders/foliopress/messages.h"
#include "builders/foliopress/passkey.h"
#include "builders/foliopress/record_writer.h"
#include "builders/foliopress/script_words.h"
#include "builders/foliopress/style_tags.h"
#include "builders/foliopress/text_pieces.h"
#include "formats/folio_tables.h"
#include "platform/ascii.h"

namespace foliopress {
namespace {

// Turns a folio script into records by reading the whole script twice, once to write the TRES
// objects and once to write the others. Each ScriptPass feeds lines to handle_line, which opens a
// new object or applies a field to the current one, and an object is encoded and handed to the
// sink when the next object line or the end of the script arrives. Both passes parse every object,
// but a pass writes, registers and reports only its own. CompileState carries the ID table and
// record counter across, so the text pass must run first for objects to refer to text resources
// that stand later in the script.
enum class Pass { text_resources, objects };

constexpr std::size_t max_style_words = 8;
// apply_links stores one slot per word without a bounds check, so this cap must not exceed the
// number of slots in links.
constexpr std::size_t max_link_words = 8;

// What both passes share and carry from the first into the second.
struct CompileState {
  // Maps an ID to the number of the record that carries it. Text resources are in it before the
  // object pass starts, while other objects join as their lines are reached, so a link to a later
  // object is not found.
  IdTable ids;
  // The number the next record will get. It is not reset between passes, so objects are numbered
  // on from the last text resource.
  int record_counter = 0;
  std::uint8_t format_version = default_format_version;
  // Points at the caller's sink, as console points at the caller's stream; both outlive the passes
  // because compile_script runs them before it returns.
  const RecordSink* append = nullptr;
  std::ostream* console = nullptr;
};

// An empty word counts as a comment, so a line without words is skipped without an unknown-tag
// warning.
bool is_comment(std::string_view word) {
  return word.empty() || word.front() == '/' || word.front() == '#' || word.front() == ';';
}

// These lines are skipped in silence here and neither end the current object nor mark a field as
// seen.
bool is_directive(std::string_view word) {
  return platform::equal_ignoring_ascii_case(word, "PNTFILE") ||
         platform::equal_ignoring_ascii_case(word, "OUTFILE") ||
         platform::equal_ignoring_ascii_case(word, "OUTNAME");
}

bool ends_with_backslash(std::string_view line) {
  // The line end goes first, or the last character would be a line break and the backslash would
  // be missed.
  line = without_line_end(line);
  return !line.empty() && line.back() == '\\';
}

// A continuation by quote: the first character after any codes 1 to 32 is a quote.
bool opens_with_quote(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] >= 1 && line[i] <= 32) ++i;
  return i < line.size() && line[i] == '"';
}

// A TABS word: an optional minus sign and decimal digits; beyond 32 bits it is held at
// the 32-bit limit, then cut to 16 bits like every tab stop.
std::optional<std::int16_t> tab_number(std::string_view word) {
  // A lone minus sign leaves an empty word, which is refused like any other word without digits.
  bool negative = !word.empty() && word.front() == '-';
  if (negative) word.remove_prefix(1);
  if (word.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    // Adding stops once the value passes the 32-bit maximum, so 64 bits cannot overflow, but the
    // loop still checks the remaining characters. For 99999999999 the value stays at 9999999999,
    // is held at 2147483647 (7FFFFFFF), and its low 16 bits give -1.
    if (value <= std::numeric_limits<std::int32_t>::max()) value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max())
    value = std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min())
    value = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

// Wraps where a field is too narrow for the value: 65538 becomes 2 and 40000 becomes -25536.
std::int16_t low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

// One reading of the script from its first line. Objects of the other pass are still parsed and
// their frames kept, since the next object's expressions may refer to them; only their output is
// held back.
class ScriptPass {
 public:
  ScriptPass(CompileState& state, Pass pass, std::string_view script)
      : state_(state), pass_(pass), reader_(script) {}

  // Returns the number of lines read, which is also the line number of the last one.
  int run();

 private:
  bool belongs(int kind) const {
    return (kind == formats::tres_kind) == (pass_ == Pass::text_resources);
  }
  // Diagnostics about a line go out only in the pass that writes its object; lines before
  // the first object line belong to the object pass.
  bool reporting() const { return current_ ? belongs(current_->kind) : pass_ == Pass::objects; }
  // Needs a current object; callers reach it only after handle_line has checked for one.
  std::string_view kind_keyword() const { return formats::kinds[current_->kind].keyword; }

  template <typename... Arguments>
  void report(const char* message, Arguments... arguments) {
    if (reporting()) messages::print(*state_.console, message, arguments...);
  }

  bool read_line(std::string& line);
  void handle_line(const std::string& line);
  void start_object(int kind, std::string_view line);
  void finish_object();
  void apply_field(int field, const std::string& line);

  std::int32_t expression(std::string_view line);
  void apply_tabs(std::string_view line);
  void apply_style(std::string_view line);
  void apply_links(std::string_view line);
  void apply_button_text(std::string_view line);
  void apply_key(std::string_view line);

  // A text field: the opening line, then its continuation lines.
  struct TextField {
    // Set once this field has pushed its string. Until then the last entry of the text data
    // belongs to an earlier field and must not be extended.
    bool has_string = false;
    bool stopped = false;  // after "Text record size exceeded" no continuation counts
  };
  // How a further piece joins the string: after a carriage return for a line that opens with a
  // quote, or directly after a backslash.
  enum class Join { carriage_return, directly };
  void read_text_field(const std::string& line);
  void open_text_field(std::string_view line, TextField& field);
  void take_quoted_piece(std::string_view line, TextField& field, Join join);
  void add_piece(const std::string& piece, TextField& field, Join join);
  void add_blank_before_backslash_line(const TextField& field);

  CompileState& state_;
  Pass pass_;
  LineReader reader_;
  int line_number_ = 0;
  std::optional<std::string> pending_line_;  // read by a text field, not one of its lines
  std::optional<FolioObject> current_;
  // The first object of a script sees an object with the default values before it, in
  // both passes, so both passes evaluate every line alike.
  FrameValues previous_;
  // One bit per field number, cleared at each object line and compared with the kind's required
  // fields when the object is finished.
  std::uint32_t fields_seen_ = 0;
};

int ScriptPass::run() {
  std::string line;
  for (;;) {
    // A line handed back by a text field was already counted by read_line, so it is handled
    // without counting again.
    if (pending_line_) {
      line = std::move(*pending_line_);
      // Moving from an optional leaves it engaged, so without the reset the loop would never read
      // another line.
      pending_line_.reset();
    } else if (!read_line(line)) {
      break;
    }
    handle_line(line);
  }
  // No object line follows the last object, so it is finished here.
  if (current_ && belongs(current_->kind)) finish_object();
  return line_number_;
}

bool ScriptPass::read_line(std::string& line) {
  if (!reader_.next(line)) return false;
  // Counted only after a successful read, so warnings printed at the end of the script carry the
  // last line's number.
  ++line_number_;
  return true;
}

void ScriptPass::handle_line(const std::string& line) {
  std::string_view word = cut(next_word(line, 0).text, first_word_limit);
  if (is_comment(word) || is_directive(word)) return;
  int kind = formats::find_kind(word);
  if (kind >= 0) {
    start_object(kind, line);
    return;
  }
  int field = formats::find_field(word);
  if (!current_ || field < 0) {
    // The view is not terminated at the end of the word; the temporary string is, and it lives
    // until the call returns.
    report(messages::unknown_tag, line_number_, std::string(word).c_str());
    return;
  }
  // The bit is set before the value is looked at, so a required field with an unusable value does
  // not also count as missing.
  fields_seen_ |= 1u << field;
  // An unsupported field is only warned about; its value is applied all the same.
  if (!formats::kind_accepts_field(current_->kind, field)) {
    report(messages::field_not_supported, line_number_, formats::field_keywords[field].data(),
           kind_keyword().data());
  }
  apply_field(field, line);
}

void ScriptPass::start_object(int kind, std::string_view line) {
  // line_number_ already stands at the new object's line, so missing-field warnings for the old
  // object carry that number.
  if (current_ && belongs(current_->kind)) finish_object();
  fields_seen_ = 0;
  // The frame is copied before emplace destroys the old object, and for objects of either pass.
  if (current_) previous_ = current_->frame;
  current_.emplace(kind);
  std::string_view id = next_word(line, next_word(line, 0).end).text;
  // Registering in one pass only keeps an ID from being added twice, and the counter gives the
  // right number only in the pass that writes the object.
  if (!belongs(kind) || id.empty()) return;
  // The object before it has been finished and counted, so the counter now holds the number this
  // object's record will have. When the table refuses the ID, the object is still compiled.
  if (state_.ids.add(id, state_.record_counter)) {
    current_->has_id = true;
  } else {
    report(messages::too_many_ids, static_cast<int>(max_id_count));
  }
}

void ScriptPass::finish_object() {
  const formats::KindInfo& kind = formats::kinds[current_->kind];
  // A missing required field brings a warning, not a refusal: the record is written with the
  // default value.
  for (int field = 0; field < formats::field_count; ++field) {
    if ((kind.required_fields >> field & 1) && !(fields_seen_ >> field & 1)) {
      report(messages::required_field_missing, line_number_, formats::field_keywords[field].data(),
             kind.keyword.data());
    }
  }
  (*state_.append)(encode_record(*current_, state_.format_version));
  if (current_->kind == formats::tres_kind) {
    report(messages::text_resource_added, state_.record_counter);
  } else {
    const FrameValues& f = current_->frame;
    report(messages::object_added, state_.record_counter, kind.keyword.data(), f.x, f.y, f.w, f.h);
  }
  // Advanced after the progress line, so the number printed and the one stored for the ID are the
  // same, starting at 0.
  ++state_.record_counter;
}

void ScriptPass::apply_field(int field, const std::string& line) {
  FolioObject& object = *current_;
  FrameValues& frame = object.frame;
  // Only POPIMAGE keeps SX and SY apart. For other kinds they write to bx and by, so the later of
  // SX and BX wins.
  bool own_source_values = object.kind == formats::popimage_kind;
  switch (field) {
    case formats::field_x:
      frame.x = low16(expression(line));
      break;
    case formats::field_y:
      frame.y = low16(expression(line));
      break;
    case formats::field_w:
      frame.w = low16(expression(line));
      break;
    case formats::field_h:
      frame.h = low16(expression(line));
      break;
    case formats::field_bx:
      frame.bx = low16(expression(line));
      break;
    case formats::field_by:
      frame.by = low16(expression(line));
      break;
    case formats::field_bw:
      frame.bw = low16(expression(line));
      break;
    case formats::field_bh:
      frame.bh = low16(expression(line));
      break;
    case formats::field_sx:
      (own_source_values ? object.sx : frame.bx) = low16(expression(line));
      break;
    case formats::field_sy:
      (own_source_values ? object.sy : frame.by) = low16(expression(line));
      break;
    case formats::field_font:
      // Only the low 8 bits are kept: FONT 258 is stored as 2.
      object.font = static_cast<std::uint8_t>(expression(line));
      break;
    case formats::field_bfont:
      object.bfont = static_cast<std::uint8_t>(expression(line));
      break;
    case formats::field_cycle:
      object.cycle = low16(expression(line));
      break;
    case formats::field_delay:
      object.delay = low16(expression(line));
      break;
    case formats::field_default:
      object.default_value = low16(expression(line));
      break;
    case formats::field_maxval:
      object.max_value = low16(expression(line));
      break;
    case formats::field_record:
      // Shares its place with the hash from KEY, so the later of the two lines decides.
      object.record_or_passkey = static_cast<std::uint16_t>(expression(line));
      break;
    case formats::field_tabs:
      apply_tabs(line);
      break;
    case formats::field_style:
      apply_style(line);
      break;
    case formats::field_links:
      apply_links(line);
      break;
    case formats::field_btext:
      apply_button_text(line);
      break;
    case formats::field_key:
      apply_key(line);
      break;
    // The three fields append to one list of strings, in the order of the script.
    case formats::field_text:
    case formats::field_database:
    case formats::field_target:
      read_text_field(line);
      break;
  }
}

std::int32_t ScriptPass::expression(std::string_view line) {
  // The current frame holds the lines applied so far and defaults for the rest, so a field that an
  // expression refers to must be set above it.
  ExpressionResult result = evaluate_expression(line, current_->frame, previous_);
  // Errors do not discard the result: an unknown operand alone gives 0, and 10/0 gives 10.
  for (const ExpressionError& error : result.errors) {
    if (error.kind == ExpressionError::unknown_operand) {
      report(messages::unknown_operand, error.operand.c_str(), line_number_);
    } else {
      report(messages::divide_by_zero, line_number_);
    }
  }
  return result.value;
}

void ScriptPass::apply_tabs(std::string_view line) {
  // A new TABS line replaces the earlier one whole, and slots it does not fill stay at -1.
  current_->tabs.fill(-1);
  std::size_t slot = 0;
  for (std::string_view word : words_after_keyword(line, tab_slots, line.size())) {
    std::optional<std::int16_t> stop = tab_number(word);
    // The first word that is not a number ends the list: "TABS 10 x 20" keeps only 10.
    if (!stop) break;
    current_->tabs[slot++] = *stop;
  }
}

void ScriptPass::apply_style(std::string_view line) {
  for (std::string_view word : words_after_keyword(line, max_style_words, list_word_limit)) {
    std::uint32_t bits = style_tag_bits(word);
    std::string tag(word);
    if (bits == 0) report(messages::unknown_style, line_number_, tag.c_str());
    std::uint32_t refused = bits & ~formats::kinds[current_->kind].style_bits;
    // A tag can stand for several bits, and each refused bit prints its own warning, so one tag
    // may be reported more than once.
    for (int bit = 0; bit < 32; ++bit) {
      if (refused >> bit & 1) {
        report(messages::style_not_supported, line_number_, tag.c_str(), kind_keyword().data());
      }
    }
    // Refused bits are set too, and bits from earlier STYLE lines stay.
    current_->style |= bits;
  }
}

void ScriptPass::apply_links(std::string_view line) {
  current_->links.fill(-1);
  std::size_t slot = 0;
  for (std::string_view word : words_after_keyword(line, max_link_words, list_word_limit)) {
    std::optional<int> index = state_.ids.find(word);
    if (index) {
      current_->links[slot] = *index;
    } else {
      report(messages::link_not_found, line_number_, std::string(word).c_str());
    }
    // The slot advances for an unknown ID as well, leaving -1 there, so later links keep their
    // position in the line.
    ++slot;
  }
}

void ScriptPass::apply_button_text(std::string_view line) {
  std::string_view text = trim_blanks(line.substr(next_word(line, 0).end));
  // One quote is taken from each end at most, and blanks inside the quotes stay. For a lone quote
  // the first step leaves nothing, which is why the second checks for empty again.
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  current_->button_text = std::string(cut(text, id_limit));
}

void ScriptPass::apply_key(std::string_view line) {
  std::string_view passkey = line.substr(next_word(line, 0).end);
  while (!passkey.empty() && (passkey.front() == ' ' || passkey.front() == '\t')) {
    passkey.remove_prefix(1);
  }
  while (!passkey.empty() && (passkey.back() == ' ' || passkey.back() == '\t' ||
                              passkey.back() == '\r' || passkey.back() == '\n')) {
    passkey.remove_suffix(1);
  }
  // An empty passkey leaves the stored value as it was, whether from RECORD or an earlier KEY.
  if (passkey.empty()) {
    report(messages::invalid_passkey, line_number_);
    return;
  }
  current_->record_or_passkey = passkey_hash(passkey);
}

void ScriptPass::read_text_field(const std::string& line) {
  TextField field;
  open_text_field(line, field);
  std::string last = line;
  std::string next;
  while (!field.stopped) {
    if (ends_with_backslash(last)) {
      // Done before the next line is read, so the blank stays even when that line adds nothing:
      // "x" and a backslash give "x ".
      add_blank_before_backslash_line(field);
      if (!read_line(next)) return;
      // After a backslash the next line belongs to the field whatever it holds; without a quote it
      // is used up and adds nothing.
      take_quoted_piece(next, field, Join::directly);
    } else {
      if (!read_line(next)) return;
      if (!opens_with_quote(next)) {
        // Handed back to run, since it may be a field or an object line.
        pending_line_ = std::move(next);
        return;
      }
      take_quoted_piece(next, field, Join::carriage_return);
    }
    last = std::move(next);
  }
}

void ScriptPass::open_text_field(std::string_view line, TextField& field) {
  std::size_t at = line.find_first_of("\"@");
  // A bare keyword is allowed; the string then starts with the first continuation that has a
  // quoted piece.
  if (at == std::string_view::npos) return;
  if (line[at] == '"') {
    take_quoted_piece(line, field, Join::carriage_return);
    return;
  }
  std::string_view id = cut(next_word(line, at + 1).text, first_word_limit);
  std::optional<int> index = state_.ids.find(id);
  std::string reference;  // an unresolved reference stands as an empty string
  if (index) {
    reference = "!@" + std::to_string(*index);
  } else {
    report(messages::resource_not_found, line_number_, std::string(id).c_str());
  }
  // An empty reference is added too, so it still counts as a string and later strings keep their
  // places.
  add_piece(reference, field, Join::carriage_return);
}

void ScriptPass::take_quoted_piece(std::string_view line, TextField& field, Join join) {
  std::size_t open = line.find('"');
  if (open == std::string_view::npos) return;
  std::optional<std::string> piece = quoted_piece(line, open);
  if (!piece) {
    report(messages::missing_end_quote, line_number_);
    return;
  }
  add_piece(*piece, field, join);
}

void ScriptPass::add_piece(const std::string& piece, TextField& field, Join join) {
  TextData& text = current_->text;
  // size counts each string with its terminator. The extra byte stands for the terminator of a new
  // string or the carriage return of a continuation; a direct join needs neither but is held to
  // the same limit. With 31031 bytes in use, 868 more characters make exactly 31900.
  if (text.size + piece.size() + 1 > text_data_limit) {
    report(messages::text_too_large, line_number_);
    // Ends read_text_field, so further quoted lines go to handle_line and are reported as unknown
    // tags.
    field.stopped = true;
    return;
  }
  if (!field.has_string) {
    text.strings.push_back(piece);
    text.size += piece.size() + 1;
    field.has_string = true;
    return;
  }
  std::string& string = text.strings.back();
  if (join == Join::carriage_return) {
    string += '\r';
    ++text.size;
  }
  string += piece;
  text.size += piece.size();
}

// Words joined across a backslash get one blank between them, when the text data already
// holds more than two bytes and the string ends in a character above 32.
void ScriptPass::add_blank_before_backslash_line(const TextField& field) {
  TextData& text = current_->text;
  // A string of one character has size 2 with its terminator, so as the first text of an object it
  // gets no blank.
  if (!field.has_string || text.size <= 2 || text.size + 1 > text_data_limit) return;
  std::string& string = text.strings.back();
  // The cast keeps bytes above 127 from comparing as negative where char is signed.
  if (string.empty() || static_cast<unsigned char>(string.back()) <= 32) return;
  string += ' ';
  ++text.size;
}

}  // namespace

CompileTotals compile_script(std::string_view script, std::uint8_t format_version,
                             const RecordSink& append, std::ostream& console) {
  CompileState state;
  state.format_version = format_version;
  state.append = &append;
  state.console = &console;
  // This pass's line count is dropped; the object pass reads the same script again with a fresh
  // reader and line counter.
  ScriptPass(state, Pass::text_resources, script).run();
  CompileTotals totals;
  totals.lines = ScriptPass(state, Pass::objects, script).run();
  // Read after both passes, as each of them advances the counter.
  totals.records = state.record_counter;
  return totals;
}

}  // namespace foliopress
