// Expression fields: operands (numbers, this object's and the previous object's frame
// values) joined by + - * / % from left to right, without precedence or grouping.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foliopress {

// The values an operand can name.
struct FrameValues {
  std::int16_t x = 5, y = 15, w = 150, h = 130;
  std::int16_t bx = 0, by = 0, bw = 20, bh = 10;
};

struct ExpressionError {
  enum Kind { unknown_operand, divide_by_zero } kind;
  std::string operand;  // the unknown operand's text
};

struct ExpressionResult {
  std::int32_t value = 0;
  std::vector<ExpressionError> errors;  // in the order met
};

// Evaluates everything on `line` after its keyword in 32-bit signed arithmetic. Numbers
// beyond the 32-bit range read as 2147483647; overflowing results wrap around.
ExpressionResult evaluate_expression(std::string_view line, const FrameValues& current,
                                     const FrameValues& previous);

}  // namespace foliopress
