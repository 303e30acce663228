// Posted values put into a form, written back as params.in text, and the refusals.
#include "cliphost/serve/form_input.h"

#include <gtest/gtest.h>

namespace cliphost::serve {
namespace {

protocol::Form sample_form() {
  return protocol::parse_form(
             "[ Task ]\nUPDATE 3\nx.exe\nhttp://example.invalid/x.zip\nUpdate X\n"
             "TEXT 2 100 8\nvalue\nName\nNUMBER 2 70 3\n7\nCount\nTEXTAREA 2 300 50 "
             "10\nold\nLines\n"
             "DROPDOWN 3 0\nfirst\nsecond\nPick\nCHECKBOX 3 1\none\ntwo\nBoxes\n")
      .form;
}

// The text area ends up with three lines, "ab", an empty one and "cd", since the final line end
// starts no fourth. Its written count is 4 because the label is counted too. The value for c0 must
// leave the update entry alone, and c5.1 is listed before c5.0 to no effect, as boxes are looked
// up by name.
TEST(FormInput, PutsEveryValueIntoItsControl) {
  protocol::Form form = sample_form();
  platform::Status applied = apply_posted_values(form, {{"controls", "6"},
                                                        {"c0", "ignored"},
                                                        {"c1", "Mine"},
                                                        {"c2", ""},
                                                        {"c3", "ab\r\n\r\ncd\r\n"},
                                                        {"c4", "1"},
                                                        {"c5.1", "1"},
                                                        {"c5.0", "0"}});
  ASSERT_TRUE(applied) << applied.message();
  EXPECT_EQ(
      protocol::write_form(form),
      "[ Task ]\nUPDATE 3\nx.exe\nhttp://example.invalid/x.zip\nUpdate X\n"
      "TEXT 2 100 8\nMine\nName\nNUMBER 2 70 3\n\nCount\nTEXTAREA 4 300 50 10\nab\n\ncd\nLines\n"
      "DROPDOWN 3 1\nfirst\nsecond\nPick\nCHECKBOX 3 0 1\none\ntwo\nBoxes\n");
}

// With nothing but the count posted, the text area keeps no lines, so its written count drops to 1
// for the label. The dropdown stays at its choice 0, while the first box goes from 1 to 0.
TEST(FormInput, MissingFieldsEmptyTextsClearBoxesAndKeepChoices) {
  protocol::Form form = sample_form();
  platform::Status applied = apply_posted_values(form, {{"controls", "6"}});
  ASSERT_TRUE(applied) << applied.message();
  EXPECT_EQ(protocol::write_form(form),
            "[ Task ]\nUPDATE 3\nx.exe\nhttp://example.invalid/x.zip\nUpdate X\n"
            "TEXT 2 100 8\n\nName\nNUMBER 2 70 3\n\nCount\nTEXTAREA 1 300 50 10\nLines\n"
            "DROPDOWN 3 0\nfirst\nsecond\nPick\nCHECKBOX 3 0 0\none\ntwo\nBoxes\n");
  EXPECT_TRUE(has_posted_values({{"controls", "6"}}));
  EXPECT_FALSE(has_posted_values({{"c1", "x"}}));
}

TEST(FormInput, RefusesWhatTheControlsCannotTake) {
  struct Case {
    std::string field, value, problem;
  };
  // Each row is one bad value and the exact message it must give. The eleven-digit choice checks
  // that a number too long to convert is refused rather than thrown on.
  const Case cases[] = {
      {"c1", "123456789", "\"Name\" takes at most 8 characters"},
      {"c1", "a\rb", "\"Name\" takes a single line"},
      {"c1", "a\nb", "\"Name\" takes a single line"},
      {"c2", "1234", "\"Count\" takes at most 3 digits"},
      {"c2", "1a", "\"Count\" takes digits only, not \"1a\""},
      {"c2", "-1", "\"Count\" takes digits only, not \"-1\""},
      {"c3", "12345\n678901", "\"Lines\" takes at most 10 characters"},
      {"c4", "2", "no choice \"2\" in \"Pick\""},
      {"c4", "", "no choice \"\" in \"Pick\""},
      {"c4", "99999999999", "no choice \"99999999999\" in \"Pick\""},
      {"controls", "5", "the form has changed since the page was shown; reload the page"},
  };
  for (const Case& c : cases) {
    // A new form for each row, since a refused one may already be partly set: by the time c4
    // fails, the missing c1 to c3 have been emptied.
    protocol::Form form = sample_form();
    PostedFields fields = {{"controls", "6"}};
    // The fields are a multimap, so emplace alone would leave two "controls" entries in the last
    // row, the good 6 beside the bad 5.
    fields.erase(c.field);
    fields.emplace(c.field, c.value);
    platform::Status applied = apply_posted_values(form, fields);
    EXPECT_FALSE(applied) << c.field << "=" << c.value;
    EXPECT_EQ(applied.message(), c.problem);
  }
  protocol::Form form = sample_form();
  EXPECT_EQ(apply_posted_values(form, {}).message(),
            "the form has changed since the page was shown; reload the page");
  // Ten characters fill the text area's maximum of 10 exactly, and the final line end must not
  // count as an eleventh.
  platform::Status applied = apply_posted_values(form, {{"controls", "6"}, {"c3", "1234567890\n"}});
  EXPECT_TRUE(applied) << applied.message();
}

}  // namespace
}  // namespace cliphost::serve
