// Left-to-right evaluation of expression fields.
#include "builders/foliopress/expression.h"

#include <limits>

#include "builders/foliopress/script_words.h"
#include "platform/ascii.h"

namespace foliopress {
namespace {

// Computes one expression field of a script line, strictly left to right and without operator
// precedence. evaluate_expression steps over the keyword, then repeatedly takes a run of letters
// and digits, turns it into a number or a frame value, and folds it into the running result with
// the operator found before it. Errors are collected beside the value and do not stop the
// evaluation.
bool is_letter_or_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct Run {
  std::size_t start, end;
  // Start and end are equal only when no letter or digit was left; both are then the line's
  // length.
  bool found() const { return start < end; }
};

Run next_run(std::string_view line, std::size_t from) {
  std::size_t start = from;
  while (start < line.size() && !is_letter_or_digit(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && is_letter_or_digit(line[end])) ++end;
  return {start, end};
}

std::int32_t leading_number(std::string_view operand) {
  std::int64_t value = 0;
  for (char c : operand) {
    if (!is_digit(c)) break;
    value = value * 10 + (c - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the operand is;
    // 2147483648 gives 2147483647. Letters after the digits are dropped: "12ab" is 12.
    if (value > std::numeric_limits<std::int32_t>::max()) {
      return std::numeric_limits<std::int32_t>::max();
    }
  }
  return static_cast<std::int32_t>(value);
}

// A named operand, matched on its leading characters in this order; false if unknown.
bool named_value(std::string_view operand, const FrameValues& current, const FrameValues& previous,
                 std::int32_t& value) {
  struct Name {
    std::string_view prefix;
    const FrameValues* source;
    std::int16_t FrameValues::*member;
  };
  // Only the beginning has to match, so "width" reads w. No prefix here begins another; a shorter
  // one such as "b" would have to follow "bx" and the rest.
  const Name names[] = {
      {"prevx", &previous, &FrameValues::x},   {"prevy", &previous, &FrameValues::y},
      {"prevw", &previous, &FrameValues::w},   {"prevh", &previous, &FrameValues::h},
      {"prevbx", &previous, &FrameValues::bx}, {"prevby", &previous, &FrameValues::by},
      {"prevbw", &previous, &FrameValues::bw}, {"prevbh", &previous, &FrameValues::bh},
      {"x", &current, &FrameValues::x},        {"y", &current, &FrameValues::y},
      {"w", &current, &FrameValues::w},        {"h", &current, &FrameValues::h},
      {"bx", &current, &FrameValues::bx},      {"by", &current, &FrameValues::by},
      {"bw", &current, &FrameValues::bw},      {"bh", &current, &FrameValues::bh},
  };
  for (const Name& name : names) {
    if (platform::starts_with_ignoring_ascii_case(operand, name.prefix)) {
      value = name.source->*name.member;
      return true;
    }
  }
  return false;
}

// The pending operator applied in 32-bit arithmetic that wraps instead of overflowing.
std::int32_t apply(char op, std::int32_t result, std::int32_t value, bool& divided_by_zero) {
  // 64 bits hold any sum or product of two 32-bit values; the final cast keeps the low 32 bits, so
  // 2147483647 + 1 becomes -2147483648.
  std::int64_t wide = result;
  switch (op) {
    case '+':
      wide += value;
      break;
    case '-':
      wide -= value;
      break;
    case '*':
      wide *= value;
      break;
    case '/':
    case '%':
      if (value == 0) {
        divided_by_zero = true;
        return result;
      }
      wide = op == '/' ? wide / value : wide % value;
      break;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

}  // namespace

ExpressionResult evaluate_expression(std::string_view line, const FrameValues& current,
                                     const FrameValues& previous) {
  ExpressionResult result;
  std::size_t position = next_run(line, 0).end;  // the keyword
  // Starting from zero with "+" makes the first operand the initial value: 2+3*4 runs 2, 5, 20.
  char pending = '+';
  for (;;) {
    Run run = next_run(line, position);
    if (!run.found()) break;
    std::string_view operand = line.substr(run.start, run.end - run.start);
    std::int32_t value = 0;
    if (is_digit(operand.front())) {
      value = leading_number(operand);
    } else if (!named_value(operand, current, previous, value)) {
      result.errors.push_back({ExpressionError::unknown_operand, std::string(operand)});
      // The zero is still applied, so an unknown name after "/" reports a divide by zero as well.
      value = 0;
    }
    bool divided_by_zero = false;
    result.value = apply(pending, result.value, value, divided_by_zero);
    if (divided_by_zero) result.errors.push_back({ExpressionError::divide_by_zero, {}});
    position = run.end;
    std::size_t op = line.find_first_of("+-*/%", position);
    // Without a further operator the rest of the line is ignored: "5 6" gives 5.
    if (op == std::string_view::npos) break;
    pending = line[op];
  }
  return result;
}

}  // namespace foliopress
