// Reading the page clipper's settings from params.in as the host writes it.
#include "plugins/pagegrab/settings.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/textfile.h"
#include "plugins/pagegrab/texts.h"
#include "protocol/form.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace pagegrab {
namespace {

// params.in as the host writes it: the form with the user's values, CR LF line ends.
std::string params_text(const protocol::Form& form) {
  return platform::to_text_mode(protocol::write_form(form));
}

// The settings own their strings, so they outlive the temporary directory that is removed on
// return.
Settings settings_from(const std::string& bytes) {
  support::TempDir dir;
  support::write_file(dir.file("params.in"), bytes);
  return read_settings(dir.file("params.in"));
}

// Lists the options in box order, so one comparison covers all thirteen and a failure shows which
// position differs.
std::vector<bool> option_list(const Options& o) {
  return {o.links_from_text,   o.links_from_images, o.skip_off_domain,   o.skip_non_html,
          o.clip_linked_pages, o.links_only,        o.add_date,          o.add_time,
          o.include_address,   o.include_title,     o.include_start_tag, o.include_end_tag,
          o.convert_from_html};
}

// Boxes 3, 4, 9, 10 and 13 are on, as in the initialisers of Options.
const std::vector<bool> default_options = {false, false, true, true,  false, false, false,
                                           false, true,  true, false, false, true};

// The params file is never created here, so the values checked can come only from the
// initialisers.
TEST(PagegrabSettings, MissingParamsKeepsBuiltInDefaults) {
  support::TempDir dir;
  Settings settings = read_settings(dir.file("params.in"));
  EXPECT_EQ(settings.database_name, "Clipped Page");
  EXPECT_TRUE(settings.addresses.empty());
  EXPECT_EQ(settings.start_marker, "");
  EXPECT_EQ(settings.output_format, plugin::doc_markup_format);
  EXPECT_EQ(option_list(settings.options), default_options);
}

// The values set here differ from the built-in defaults, so a field that was not read shows up as
// a failure.
TEST(PagegrabSettings, ReadsEveryValueOfTheFilledInForm) {
  protocol::Form form = pagegrab_form();
  form.find("File Name on Palm")->lines = {"Garden News"};
  // The empty middle line must come back as an entry of its own, keeping the third address in
  // third place.
  form.find("Download URLs or Paths")->lines = {"http://a.example/x.htm", "", "/home/me/page.html"};
  // Choices are numbered from zero, so 1 stands for "Second" here and 2 for "Third Next" below.
  form.find("Clip each page from the...")->numbers = {1};
  form.find("occurance of")->lines = {"<h1>"};
  form.find("   until the...")->numbers = {2};
  // This label differs from the start marker's only by its three leading blanks. The two markers
  // get different texts so that a mix-up is caught.
  form.find("   occurance of")->lines = {"<hr"};
  // Each box is the opposite of its default.
  form.find("Options")->numbers = {1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0};
  form.find("Output Format")->numbers = {1};
  Settings settings = settings_from(params_text(form));
  EXPECT_EQ(settings.database_name, "Garden News");
  EXPECT_EQ(settings.addresses,
            (std::vector<std::string>{"http://a.example/x.htm", "", "/home/me/page.html"}));
  EXPECT_EQ(settings.start_marker, "<h1>");
  EXPECT_EQ(settings.start_occurrence, 1);
  EXPECT_EQ(settings.end_marker, "<hr");
  EXPECT_EQ(settings.end_occurrence, 2);
  EXPECT_EQ(settings.output_format, plugin::generic_doc_format);
  EXPECT_EQ(option_list(settings.options),
            (std::vector<bool>{true, true, false, false, true, true, true, true, false, false, true,
                               true, false}));
}

TEST(PagegrabSettings, OlderEightBoxFormSetsTheLastSevenOptions) {
  // The seven flags after the header are the opposite of the defaults of options 7 to 13, while
  // the first six options must keep theirs.
  Settings settings = settings_from(
      "CHECKBOX 8 1 1 0 0 1 1 0\r\nAdd Date to Name\r\nAdd Time to Name\r\nInclude URL in Page\r\n"
      "Include Title in Page\r\nInclude start tag\r\nInclude end tag\r\nConvert from HTML\r\n"
      "Options\r\n");
  EXPECT_EQ(option_list(settings.options),
            (std::vector<bool>{false, false, true, true, false, false, true, true, false, false,
                               true, true, false}));
}

TEST(PagegrabSettings, LabelsInAnotherCaseAreNotRecognised) {
  // Only the case of the labels is wrong, so "My Name" must not be taken as the database name.
  Settings settings = settings_from("My Name\r\nFILE NAME ON PALM\r\n\r\nOCCURANCE OF\r\n");
  EXPECT_EQ(settings.database_name, "Clipped Page");
  EXPECT_EQ(settings.start_marker, "");
}

TEST(PagegrabSettings, AddressListKeepsFiftyEntries) {
  protocol::Form form = pagegrab_form();
  std::vector<std::string> lines;
  // The entries are numbered 0 to 59, so the fiftieth and last one kept ends in 49.htm.
  for (int i = 0; i < 60; ++i) lines.push_back("http://a.example/" + std::to_string(i) + ".htm");
  form.find("Download URLs or Paths")->lines = lines;
  Settings settings = settings_from(params_text(form));
  ASSERT_EQ(settings.addresses.size(), address_limit);
  EXPECT_EQ(settings.addresses.back(), "http://a.example/49.htm");
  // This name is the form template's own; the built-in default is "Clipped Page", so the match
  // shows that the file was read.
  EXPECT_EQ(settings.database_name, "Clipped Document");  // the lines after still read
}

TEST(PagegrabSettings, OccurrenceCountNeverOverflows) {
  // The choices of the form run from 0 to 4, and INT_MAX stands for an index edited by hand, which
  // must stay as it is.
  EXPECT_EQ(occurrence_count(0), 1);
  EXPECT_EQ(occurrence_count(4), 5);
  EXPECT_EQ(occurrence_count(INT_MAX), INT_MAX);
}

}  // namespace
}  // namespace pagegrab
