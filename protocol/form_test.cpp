// The form model: the template writer's exact bytes, parsing back, and bad templates.
#include "protocol/form.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

// One control of each kind, eight in all, so a single write and a single parse pass through every
// keyword that KeywordsBothWays lists. The order here must stay that of table_template, as the two
// are compared byte for byte.
Form table_form() {
  Form form;
  form.title = "[ Unnamed .CSV Table ]";
  form.controls = {
      update_control("tableclip.exe", "http://example.invalid/download/plugins/tableclip.zip",
                     "Update CSV Plug-in"),
      file_control(250, 200, "C:\\sheet.csv", "CSV File Location (or URL)"),
      text_control(250, 32, "Spreadsheet", "Palm File Name"),
      checkbox_control({0, 0, 1, 0, 0, 0},
                       {"Add Date to Name", "Add Time to Name", "Add row/col headers",
                        "Skip first row", "Skip empty rows", "Add edit button"},
                       "Options"),
      number_control(50, 4, "500", "Maximum Column Width"),
      text_area_control(300, 50, 10000, {"http://[ insert URLs ]"}, "Download URLs or Paths"),
      dropdown_control(0, {"First", "Second"}, "Clip each page from the..."),
      radio_control(1, {"Pelagra", "Generic Doc"}, "Output Format"),
  };
  return form;
}

// The first number of a header counts the lines below it, label included; the rest are the
// control's own numbers. CHECKBOX 7 is six box names and the label, then six states; RADIO 3 1 is
// two choices and the label, with index 1 chosen.
const char* const table_template =
    "[ Unnamed .CSV Table ]\n"
    "UPDATE 3\ntableclip.exe\nhttp://example.invalid/download/plugins/tableclip.zip\n"
    "Update CSV Plug-in\n"
    "FILE 2 250 200\nC:\\sheet.csv\nCSV File Location (or URL)\n"
    "TEXT 2 250 32\nSpreadsheet\nPalm File Name\n"
    "CHECKBOX 7 0 0 1 0 0 0\nAdd Date to Name\nAdd Time to Name\nAdd row/col headers\n"
    "Skip first row\nSkip empty rows\nAdd edit button\nOptions\n"
    "NUMBER 2 50 4\n500\nMaximum Column Width\n"
    "TEXTAREA 2 300 50 10000\nhttp://[ insert URLs ]\nDownload URLs or Paths\n"
    "DROPDOWN 3 0\nFirst\nSecond\nClip each page from the...\n"
    "RADIO 3 1\nPelagra\nGeneric Doc\nOutput Format\n";

TEST(Form, WritesTheTemplateByteForByte) { EXPECT_EQ(write_form(table_form()), table_template); }

TEST(Form, ParsesItsOwnTemplateBack) {
  ParsedForm parsed = parse_form(table_template);
  EXPECT_TRUE(parsed.complete());
  EXPECT_EQ(write_form(parsed.form), table_template);
  ASSERT_EQ(parsed.form.controls.size(), 8u);
  const Control* name = parsed.form.find("Palm File Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, ControlKind::text);
  EXPECT_EQ(name->value(), "Spreadsheet");
  EXPECT_EQ(name->numbers, (std::vector<int>{250, 32}));
  // The index counts from 0, so 1 is "Generic Doc".
  EXPECT_EQ(parsed.form.find("Output Format")->selected(), 1);
  EXPECT_EQ(parsed.form.find("Options")->numbers, (std::vector<int>{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(parsed.form.find("Update CSV Plug-in")->kind, ControlKind::update);
  // Labels are matched with case: "Options" is found above, "options" is not.
  EXPECT_EQ(parsed.form.find("options"), nullptr);
}

TEST(Form, HostFillsInValuesAndWritesParams) {
  Form form = parse_form(table_template).form;
  form.find("Palm File Name")->lines = {"Budget"};
  // Only the chosen index is replaced. The count 3 in the written header comes from the two lines
  // and the label, so it is not kept in numbers.
  form.find("Output Format")->numbers = {0};
  Control* area = form.find("Download URLs or Paths");
  area->lines = {};  // no text entered: count 1, the label follows at once
  std::string params = write_form(form);
  EXPECT_NE(params.find("TEXT 2 250 32\nBudget\nPalm File Name\n"), std::string::npos);
  EXPECT_NE(params.find("TEXTAREA 1 300 50 10000\nDownload URLs or Paths\n"), std::string::npos);
  EXPECT_NE(params.find("RADIO 3 0\nPelagra\n"), std::string::npos);
  // Writing and parsing must also agree for the emptied text area, whose header has count 1 and no
  // value line.
  EXPECT_EQ(write_form(parse_form(params).form), params);
}

TEST(Form, CrLfTextAndMissingFinalLineEnd) {
  // Count 2 covers the blank line and the label. The blank line has to be taken as an empty value;
  // if it were skipped, "Label" would become the value and the control would run past the end.
  ParsedForm parsed = parse_form("[ T ]\r\nTEXT 2 10 10\r\n\r\nLabel");
  EXPECT_TRUE(parsed.complete());
  ASSERT_EQ(parsed.form.controls.size(), 1u);
  EXPECT_EQ(parsed.form.controls[0].value(), "");
  EXPECT_EQ(parsed.form.controls[0].label, "Label");
}

TEST(Form, BadTemplatesAreNotedAndSkipped) {
  struct Case {
    const char* text;
    std::size_t controls;  // controls kept
    std::size_t problems;
  };
  // A bad header costs only its own line, and reading goes on with the next: SLIDER, x and Label
  // give three problems, while TEXT 0 and TEXT -3 give two and the good control after them is
  // kept. A count that runs past the end gives a single problem, with no further one for the lines
  // a and b. The count 2147483647 checks that adding it to a line position does no harm.
  const Case cases[] = {
      {"", 0, 0},
      {"[ only a title ]\n", 0, 0},
      {"[ T ]\nSLIDER 2 1\nx\nLabel\n", 0, 3},          // unknown keyword, then stray lines
      {"[ T ]\ntext 2 1 1\nx\nLabel\n", 0, 3},          // keywords are upper case
      {"[ T ]\nTEXT\nTEXT 2 1 1\nv\nL\n", 1, 1},        // no count
      {"[ T ]\nTEXT x 1 1\nTEXT 2 1 1\nv\nL\n", 1, 1},  // count not a number
      {"[ T ]\nTEXT 0 1 1\nTEXT -3\nTEXT 2 1 1\nv\nL\n", 1, 2},     // count below 1
      {"[ T ]\nTEXT 2 1 1\nv\nL\nTEXTAREA 9 1 1 1\na\nb\n", 1, 1},  // runs past the end
      {"[ T ]\nTEXTAREA 2147483647\na\n", 0, 1},
      {"[ T ]\nTEXTAREA 1 300 50 10000\nLabel\n", 1, 0},  // count 1: the label alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedForm parsed = parse_form(c.text);
    EXPECT_EQ(parsed.form.controls.size(), c.controls);
    EXPECT_EQ(parsed.problems.size(), c.problems);
  }
}

TEST(Form, ProblemsNameTheLine) {
  ParsedForm parsed = parse_form("[ T ]\nTEXT 2 1 1\nv\nL\nBOGUS\n");
  ASSERT_EQ(parsed.problems.size(), 1u);
  EXPECT_EQ(parsed.problems[0], "line 5: not a control header: \"BOGUS\"");
}

TEST(Form, CheckboxHeaderWithFewerNumbersThanBoxes) {
  // Count 4 means three boxes and the label, yet one state is given. The numbers are kept as read,
  // not padded to three, so the header is written back unchanged.
  ParsedForm parsed = parse_form("[ T ]\nCHECKBOX 4 1\na\nb\nc\nOptions\n");
  ASSERT_EQ(parsed.form.controls.size(), 1u);
  EXPECT_EQ(parsed.form.controls[0].numbers, std::vector<int>{1});
  EXPECT_EQ(parsed.form.controls[0].lines.size(), 3u);
  EXPECT_EQ(control_header(parsed.form.controls[0]), "CHECKBOX 4 1");
}

TEST(Form, KeywordsBothWays) {
  for (ControlKind kind :
       {ControlKind::update, ControlKind::text, ControlKind::number, ControlKind::file,
        ControlKind::text_area, ControlKind::dropdown, ControlKind::radio, ControlKind::checkbox}) {
    EXPECT_EQ(control_kind(control_keyword(kind)), kind);
  }
  EXPECT_EQ(control_keyword(ControlKind::text_area), std::string("TEXTAREA"));
  EXPECT_FALSE(control_kind("Text").has_value());
}

// Reading starts after the keyword and stops at the first thing that is no number. In "3 1x 2" the
// 1 still counts, but the x ends the reading, so 2 is lost. A number too large for an int becomes
// 2147483647.
TEST(HeaderNumbers, ReadsAsScanfWould) {
  EXPECT_EQ(header_numbers("CHECKBOX 14 0 0 1"), (std::vector<int>{14, 0, 0, 1}));
  EXPECT_EQ(header_numbers("TEXT 2 200 32"), (std::vector<int>{2, 200, 32}));
  EXPECT_EQ(header_numbers("DROPDOWN"), std::vector<int>{});
  EXPECT_EQ(header_numbers("RADIO 3 x 1"), (std::vector<int>{3}));
  EXPECT_EQ(header_numbers("RADIO 3 1x 2"), (std::vector<int>{3, 1}));
  EXPECT_EQ(header_numbers("TEXTAREA 99999999999"), (std::vector<int>{2147483647}));
  EXPECT_EQ(header_numbers(""), std::vector<int>{});
}

}  // namespace
}  // namespace protocol
