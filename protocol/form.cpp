// The form model: control builders, the template writer and the template parser.
#include "protocol/form.h"

#include <array>
#include <climits>
#include <utility>

#include "protocol/exchange_files.h"

namespace protocol {
namespace {

// Builds controls, writes them as form text and parses such text back. The keyword table serves
// both directions: writing looks up a kind's word, and parsing finds the kind from a line's first
// word. control_header derives the count from a control's lines, and parse_form relies on that
// count to find the label and the next header. What parse_form cannot read it skips or drops,
// leaving a note in problems instead of failing.
struct KindName {
  ControlKind kind;
  const char* keyword;
};

constexpr std::array<KindName, 8> kind_names{{
    {ControlKind::update, "UPDATE"},
    {ControlKind::text, "TEXT"},
    {ControlKind::number, "NUMBER"},
    {ControlKind::file, "FILE"},
    {ControlKind::text_area, "TEXTAREA"},
    {ControlKind::dropdown, "DROPDOWN"},
    {ControlKind::radio, "RADIO"},
    {ControlKind::checkbox, "CHECKBOX"},
}};

Control make_control(ControlKind kind, std::vector<int> numbers, std::vector<std::string> lines,
                     std::string label) {
  Control control;
  control.kind = kind;
  control.numbers = std::move(numbers);
  control.lines = std::move(lines);
  control.label = std::move(label);
  return control;
}

std::string_view first_word(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  std::size_t end = line.find_first_of(" \t", start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string quoted(std::string_view text) {
  constexpr std::size_t shown = 40;
  std::string result = "\"";
  result += text.substr(0, shown);
  if (text.size() > shown) result += "...";
  return result + "\"";
}

}  // namespace

bool leading_number(std::string_view text, std::size_t& position, int& number) {
  while (position < text.size() && (text[position] == ' ' || text[position] == '\t')) ++position;
  std::size_t start = position;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) ++position;
  std::size_t digits = position;
  while (position < text.size() && text[position] >= '0' && text[position] <= '9') ++position;
  if (position == digits) {
    // A sign without digits is handed back, so position stands on the sign again; blanks before it
    // stay skipped.
    position = start;
    return false;
  }
  long long value = 0;
  for (std::size_t i = digits; i < position; ++i) {
    value = value * 10 + (text[i] - '0');
    // Pinned to one past INT_MAX at each step, so a long run of digits cannot overflow value. The
    // extra one keeps the negative end reachable: -2147483648 gives INT_MIN, while 2147483648 is
    // clamped to INT_MAX below.
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (text[start] == '-') value = -value;
  number = static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
  return true;
}

// Steps over the keyword, then collects: "TEXT 2 200 32" gives 2, 200 and 32. A keyword alone
// gives an empty list, which parse_form notes as a bad count.
std::vector<int> header_numbers(std::string_view header) {
  std::vector<int> numbers;
  std::size_t position = header.find_first_not_of(" \t");
  if (position == std::string_view::npos) return numbers;
  position = header.find_first_of(" \t", position);
  if (position == std::string_view::npos) return numbers;
  int number = 0;
  while (leading_number(header, position, number)) {
    // A word such as "12abc" ends the numbers after 12, as a scanf reader would.
    numbers.push_back(number);
    // Matters for a word such as "2-5": without the stop, the next pass would read -5 as a number
    // of its own.
    if (position < header.size() && header[position] != ' ' && header[position] != '\t') break;
  }
  return numbers;
}

const char* control_keyword(ControlKind kind) {
  for (const KindName& entry : kind_names) {
    if (entry.kind == kind) return entry.keyword;
  }
  return "";
}

std::optional<ControlKind> control_kind(std::string_view keyword) {
  for (const KindName& entry : kind_names) {
    if (keyword == entry.keyword) return entry.kind;
  }
  return std::nullopt;
}

std::string Control::value() const { return lines.empty() ? std::string() : lines.front(); }

int Control::selected() const { return numbers.empty() ? 0 : numbers.front(); }

// The pointer leads into controls, so adding or removing controls can invalidate it.
const Control* Form::find(std::string_view wanted) const {
  for (const Control& control : controls) {
    if (control.label == wanted) return &control;
  }
  return nullptr;
}

Control* Form::find(std::string_view wanted) {
  // as_const selects the const overload; without it this function would call itself without end.
  return const_cast<Control*>(std::as_const(*this).find(wanted));
}

// Two lines plus the caption as label, so the header reads "UPDATE 3" with no further numbers.
Control update_control(std::string program_file, std::string address, std::string caption) {
  return make_control(ControlKind::update, {}, {std::move(program_file), std::move(address)},
                      std::move(caption));
}

Control text_control(int width, int max_length, std::string value, std::string label) {
  return make_control(ControlKind::text, {width, max_length}, {std::move(value)}, std::move(label));
}

Control number_control(int width, int max_digits, std::string value, std::string label) {
  return make_control(ControlKind::number, {width, max_digits}, {std::move(value)},
                      std::move(label));
}

Control file_control(int width, int max_length, std::string value, std::string label) {
  return make_control(ControlKind::file, {width, max_length}, {std::move(value)}, std::move(label));
}

Control text_area_control(int width, int height, int max_length, std::vector<std::string> text,
                          std::string label) {
  return make_control(ControlKind::text_area, {width, height, max_length}, std::move(text),
                      std::move(label));
}

Control dropdown_control(int selected, std::vector<std::string> choices, std::string label) {
  return make_control(ControlKind::dropdown, {selected}, std::move(choices), std::move(label));
}

Control radio_control(int selected, std::vector<std::string> choices, std::string label) {
  return make_control(ControlKind::radio, {selected}, std::move(choices), std::move(label));
}

Control checkbox_control(std::vector<int> states, std::vector<std::string> captions,
                         std::string label) {
  return make_control(ControlKind::checkbox, std::move(states), std::move(captions),
                      std::move(label));
}

// A text control of width 200 and length 32 has one line, so its count is 2 with the label and the
// header is "TEXT 2 200 32".
std::string control_header(const Control& control) {
  std::string header = control_keyword(control.kind);
  header += ' ';
  header += std::to_string(control.count());
  for (int number : control.numbers) {
    header += ' ';
    header += std::to_string(number);
  }
  return header;
}

// The header counts entries of lines, so an entry holding a line end of its own would put the
// reader out of step.
std::string write_form(const Form& form) {
  std::string text = form.title + "\n";
  for (const Control& control : form.controls) {
    text += control_header(control);
    text += '\n';
    for (const std::string& line : control.lines) {
      text += line;
      text += '\n';
    }
    text += control.label;
    text += '\n';
  }
  return text;
}

ParsedForm parse_form(std::string_view text) {
  ParsedForm parsed;
  std::vector<std::string> lines = split_lines(text);
  if (lines.empty()) return parsed;
  parsed.form.title = lines.front();
  std::size_t index = 1;
  auto note = [&](std::size_t line_index, const std::string& what) {
    parsed.problems.push_back("line " + std::to_string(line_index + 1) + ": " + what);
  };
  while (index < lines.size()) {
    const std::string& header = lines[index];
    // A rejected header moves the parse on by one line only, so the rest of its block is tried as
    // headers too: an unknown "FOO 2" with an ordinary value and label leaves three notes.
    std::optional<ControlKind> kind = control_kind(first_word(header));
    if (!kind) {
      note(index, "not a control header: " + quoted(header));
      ++index;
      continue;
    }
    std::vector<int> numbers = header_numbers(header);
    // The count includes the label, hence at least 1; this also keeps a negative number out of the
    // size_t conversion below.
    if (numbers.empty() || numbers.front() < 1) {
      note(index, "bad count in " + quoted(header));
      ++index;
      continue;
    }
    std::size_t count = static_cast<std::size_t>(numbers.front());
    // index is below lines.size(), so the subtraction cannot wrap. With 4 lines and the header at
    // index 1, a count of 2 just fits and 3 is too many.
    if (count > lines.size() - index - 1) {
      note(index, "control " + quoted(header) + " runs past the end of the form");
      // Controls read so far stay in the form; the lines after this header are not tried.
      break;
    }
    Control control;
    control.kind = *kind;
    control.numbers.assign(numbers.begin() + 1, numbers.end());
    // For a header at index 1 with count 2, this takes index 2, the label is index 3 and the next
    // header is sought at index 4. A count of 1 leaves lines empty.
    control.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(index + 1),
                         lines.begin() + static_cast<std::ptrdiff_t>(index + count));
    control.label = lines[index + count];
    parsed.form.controls.push_back(std::move(control));
    index += count + 1;
  }
  return parsed;
}

}  // namespace protocol
