// Expressions: left to right without precedence, named operands, errors.
#include "builders/foliopress/expression.h"

#include <gtest/gtest.h>

namespace foliopress {
namespace {

// Feeds whole script lines, keyword included, to evaluate_expression and checks both the value and
// the recorded errors. Lines in the table must give their value with no error; the second test
// shows that evaluation goes on after an error and still yields a value.
TEST(FolioExpression, EvaluatesLeftToRight) {
  FrameValues current;  // 5 15 150 130, 0 0 20 10
  // These values differ from the defaults, so reading the wrong frame or the wrong field changes a
  // result.
  current.bx = 7;
  FrameValues previous;
  previous.x = 3;
  previous.y = 20;
  previous.h = 30;
  previous.bw = 40;
  struct Case {
    const char* line;
    std::int32_t value;
  };
  // Operators apply strictly in turn: 2+3*4 is (2+3)*4 = 20, and 0-7/2 is -7/2, which truncates
  // toward zero to -3.
  const Case cases[] = {
      {"W\t158-20", 138},
      {"H\t140-12", 128},
      {"BX\t142-4", 138},
      {"BY\t148-1", 147},
      {"BW\t17+4", 21},
      {"X 2+3*4", 20},
      {"X -5", 5},
      {"X 0-5", -5},
      {"X 0-7/2", -3},
      {"X 0-7%3", -1},
      {"X (2+3)*4", 20},
      {"X 5 7", 5},
      {"X 5 +* 2", 7},
      {"X 12abc+1", 13},
      {"Y prevy+prevh+2", 52},
      {"W w-10", 140},
      {"X PREVX*2", 6},
      {"X prevbw", 40},
      {"X Width+Height", 280},
      {"X bx", 7},
      {"X bh", 10},
      {"X prevxyz", 3},
      {"X", 0},
      {"h 109", 109},
      {"X 99999999999", 2147483647},
      {"X 2147483647+1", -2147483647 - 1},
      {"X 65536*65536+3", 3},
  };
  for (const Case& c : cases) {
    ExpressionResult result = evaluate_expression(c.line, current, previous);
    EXPECT_EQ(result.value, c.value) << c.line;
    EXPECT_TRUE(result.errors.empty()) << c.line;
  }
}

TEST(FolioExpression, ReportsUnknownOperandsAndDivisionByZero) {
  FrameValues frame;
  ExpressionResult divided = evaluate_expression("X 10/0", frame, frame);
  EXPECT_EQ(divided.value, 10);
  ASSERT_EQ(divided.errors.size(), 1u);
  EXPECT_EQ(divided.errors[0].kind, ExpressionError::divide_by_zero);

  // A zero divisor leaves the running value alone: 7%0 stays 7, and +1 makes 8.
  ExpressionResult remainder = evaluate_expression("X 7%0+1", frame, frame);
  EXPECT_EQ(remainder.value, 8);
  ASSERT_EQ(remainder.errors.size(), 1u);

  ExpressionResult unknown = evaluate_expression("X foo+2*prevz", frame, frame);
  EXPECT_EQ(unknown.value, 0);  // (0 + 0 + 2) * 0
  ASSERT_EQ(unknown.errors.size(), 2u);
  EXPECT_EQ(unknown.errors[0].operand, "foo");
  EXPECT_EQ(unknown.errors[1].operand, "prevz");
}

}  // namespace
}  // namespace foliopress
