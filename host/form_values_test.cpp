// Values put into a form: text areas, choices by caption or index, boxes, labels.
#include "host/form_values.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// Drives apply_setting on small forms built in memory and checks the controls' lines, values and
// selections, the header text made from them, and the failure messages. The sample form holds the
// awkward cases on purpose: two labels that differ only in leading blanks, a choice captioned "0"
// that is not the first, and a label containing "=". Forms and sets of controls are made anew for
// each test or table row, because a set carried over would turn a text area's replacement into an
// addition.
protocol::Form sample_form() {
  return {
      "[ Task ]",
      {
          protocol::text_area_control(300, 50, 40, {"http://[ default ]"},
                                      "Download URLs or Paths"),
          protocol::text_control(250, 32, "", "occurance of"),
          protocol::text_control(250, 32, "", "   occurance of"),
          protocol::radio_control(0, {"Pelagra", "Generic Doc", "0"}, "Output Format"),
          protocol::checkbox_control({0, 1}, {"Add Date to Name", "Add Time to Name"}, "Options"),
          protocol::text_control(100, 20, "", "Rate=Value"),
      }};
}

TEST(FormValues, TextAreasTakeLinesFromEverySetting) {
  protocol::Form form = sample_form();
  std::set<const protocol::Control*> set_areas;
  ASSERT_TRUE(apply_setting(form, "Download URLs or Paths=http://a\nhttp://b", set_areas));
  ASSERT_TRUE(apply_setting(form, "Download URLs or Paths=http://c", set_areas));
  EXPECT_EQ(form.controls[0].lines, (std::vector<std::string>{"http://a", "http://b", "http://c"}));
  // The header's count is one more than the number of text lines: three lines give 4.
  EXPECT_EQ(protocol::control_header(form.controls[0]), "TEXTAREA 4 300 50 40");
  // The three stored lines are 8 characters each, so 24 and 20 more make 44, over the maximum of
  // 40. Neither part alone would pass it.
  platform::Status too_long =
      apply_setting(form, "Download URLs or Paths=" + std::string(20, 'x'), set_areas);
  EXPECT_FALSE(too_long);
  EXPECT_EQ(too_long.message(), "\"Download URLs or Paths\" takes at most 40 characters");
}

// An empty setting leaves no text line (the count is 1) and a final line end adds none.
TEST(FormValues, TextAreasCountOnlyTheLinesEntered) {
  struct Case {
    std::string value;
    std::vector<std::string> lines;
    std::string header;
  };
  for (const Case& each : std::vector<Case>{
           {"", {}, "TEXTAREA 1 300 50 40"},
           {"http://a\n", {"http://a"}, "TEXTAREA 2 300 50 40"},
           {"http://a\r\n\r\n", {"http://a", ""}, "TEXTAREA 3 300 50 40"},
           // A lone CR ends a line as LF and CR LF do; none is kept in a line.
           {"http://a\rhttp://b\r", {"http://a", "http://b"}, "TEXTAREA 3 300 50 40"},
           {"http://a\r\rhttp://b", {"http://a", "", "http://b"}, "TEXTAREA 4 300 50 40"},
       }) {
    // A new form and set for each row make every value replace the default text, not add to the
    // row before.
    protocol::Form form = sample_form();
    std::set<const protocol::Control*> set_areas;
    ASSERT_TRUE(apply_setting(form, "Download URLs or Paths=" + each.value, set_areas));
    EXPECT_EQ(form.controls[0].lines, each.lines) << each.value;
    EXPECT_EQ(protocol::control_header(form.controls[0]), each.header) << each.value;
  }
}

// The same checks serve's form applies: one line (no CR either), digits, the maximum.
TEST(FormValues, SingleLineValuesAreChecked) {
  struct Case {
    std::string setting;
    std::string problem;  // empty when the value is taken
  };
  // The row with "1" and a CR breaks both the single-line and the digits rule, which fixes the
  // order of the two checks. "abcde" and "1234" are each one character over their maximum.
  for (const Case& each : std::vector<Case>{
           {"Name=ab", ""},
           {"Name=a\rb", "\"Name\" takes a single line"},
           {"Name=a\nb", "\"Name\" takes a single line"},
           {"Name=abcde", "\"Name\" takes at most 4 characters"},
           {"Count=123", ""},
           {"Count=1\r", "\"Count\" takes a single line"},
           {"Count=12a", "\"Count\" takes digits only, not \"12a\""},
           {"Count=1234", "\"Count\" takes at most 3 digits"},
       }) {
    protocol::Form form{"[ Task ]",
                        {protocol::text_control(100, 4, "", "Name"),
                         protocol::number_control(100, 3, "", "Count")}};
    std::set<const protocol::Control*> set_areas;
    platform::Status applied = apply_setting(form, each.setting, set_areas);
    // Compares the outcome as well as the message, so an accepted value must also carry an empty
    // message.
    EXPECT_EQ(applied.ok(), each.problem.empty()) << each.setting;
    EXPECT_EQ(applied.message(), each.problem) << each.setting;
  }
}

TEST(FormValues, LabelsMatchExactlyFirstThenWithoutBlanks) {
  protocol::Form form = sample_form();
  std::set<const protocol::Control*> set_areas;
  // Without blanks both labels are equal, so only the exact comparison can tell these two settings
  // apart.
  ASSERT_TRUE(apply_setting(form, "occurance of=<b>", set_areas));
  ASSERT_TRUE(apply_setting(form, "   occurance of=</b>", set_areas));
  EXPECT_EQ(form.controls[1].value(), "<b>");
  EXPECT_EQ(form.controls[2].value(), "</b>");
  // The blank before "=" rules out an exact match; trimmed, the label fits one control only.
  ASSERT_TRUE(apply_setting(form, "Output Format =Generic Doc", set_areas));
  EXPECT_EQ(form.controls[3].selected(), 1);
  // "Rate" alone is no label, so the search goes on to the second "=" and leaves "3" as the value.
  ASSERT_TRUE(apply_setting(form, "Rate=Value=3", set_areas));
  EXPECT_EQ(form.controls[5].value(), "3");
}

TEST(FormValues, ChoicesByCaptionBeforeIndexAndBoxesByCaption) {
  protocol::Form form = sample_form();
  std::set<const protocol::Control*> set_areas;
  ASSERT_TRUE(apply_setting(form, "Output Format=0", set_areas));
  EXPECT_EQ(form.controls[3].selected(), 2);  // the caption "0", the third choice
  // No choice has the caption "1", so the value is read as an index.
  ASSERT_TRUE(apply_setting(form, "Output Format=1", set_areas));
  EXPECT_EQ(form.controls[3].selected(), 1);
  // The boxes start as 0 and 1 and each setting changes one of them, so the header ends in 1 0.
  // Its count is 3 for two captions.
  ASSERT_TRUE(apply_setting(form, "Add Date to Name=1", set_areas));
  ASSERT_TRUE(apply_setting(form, "Add Time to Name=0", set_areas));
  EXPECT_EQ(protocol::control_header(form.controls[4]), "CHECKBOX 3 1 0");
}

}  // namespace
}  // namespace host
