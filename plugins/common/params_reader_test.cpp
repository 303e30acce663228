// The params.in reader: the previous-line rule per control kind, 199-character pieces,
// and bad input (missing file, short TEXTAREA, CHECKBOX with few numbers).
#include "plugins/common/params_reader.h"

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace plugin {
namespace {

// A plug-in's settings as a plug-in would keep them, with its defaults.
struct Settings {
  std::string name = "Clipped Page";
  std::string start_marker;
  int start_occurrence = 0;
  int format = 0;
  int width = 200;
  std::vector<std::string> addresses;
  bool boxes[4] = {false, false, true, true};
  bool flags[3] = {false, false, true};
};

ParamsReader reader_for(Settings& s) {
  ParamsReader reader;
  reader.text("File Name on Palm", &s.name)
      .text("occurance of", &s.start_marker)
      .choice("First", &s.start_occurrence)
      .choice("Pelagra", &s.format)
      .number("Maximum Column Width", &s.width)
      .text_area(&s.addresses, 3)
      .checkbox_by_header("CHECKBOX 5", {&s.boxes[0], &s.boxes[1], &s.boxes[2], &s.boxes[3]})
      .checkbox_by_caption("Add Date to Name", {&s.flags[0], &s.flags[1], &s.flags[2]});
  return reader;
}

// Reads `text` as params.in (written as given, so line ends are the caller's).
Settings read_text(const std::string& text) {
  support::TempDir dir;
  support::write_file(dir.file("params.in"), text);
  Settings settings;
  EXPECT_TRUE(reader_for(settings).read(dir.file("params.in")));
  return settings;
}

const char* const full_params =
    "[ My Task ]\r\n"
    "UPDATE 3\r\npagegrab.exe\r\nhttp://example.invalid/download/plugins/pagegrab.zip\r\n"
    "Update PageGrab Plug-in\r\n"
    "TEXT 2 200 32\r\nMy Pages\r\nFile Name on Palm\r\n"
    "TEXTAREA 3 300 50 10000\r\nhttp://a.example/\r\nhttp://b.example/x.htm\r\n"
    "Download URLs or Paths\r\n"
    "DROPDOWN 6 3\r\nFirst\r\nSecond\r\nThird\r\nFourth\r\nFifth\r\nClip each page from the...\r\n"
    "TEXT 2 250 32\r\n<h1>\r\noccurance of\r\n"
    "CHECKBOX 5 1 1 0 0\r\nA\r\nB\r\nC\r\nD\r\nLinks\r\n"
    "CHECKBOX 4 1 1 0\r\nAdd Date to Name\r\nAdd Time to Name\r\nInclude Title\r\nOptions\r\n"
    "NUMBER 2 50 4\r\n500\r\nMaximum Column Width\r\n"
    "RADIO 3 1\r\nPelagra\r\nGeneric Doc\r\nOutput Format\r\n";

TEST(ParamsReader, ReadsEveryKindByItsLabel) {
  Settings s = read_text(full_params);
  EXPECT_EQ(s.name, "My Pages");
  EXPECT_EQ(s.addresses, (std::vector<std::string>{"http://a.example/", "http://b.example/x.htm"}));
  EXPECT_EQ(s.start_occurrence, 3);
  EXPECT_EQ(s.start_marker, "<h1>");
  EXPECT_EQ(s.width, 500);
  EXPECT_EQ(s.format, 1);
  EXPECT_TRUE(s.boxes[0] && s.boxes[1] && !s.boxes[2] && !s.boxes[3]);
  EXPECT_TRUE(s.flags[0] && s.flags[1] && !s.flags[2]);
}

TEST(ParamsReader, LabelsInAnotherCaseGiveDefaults) {
  Settings s = read_text(
      "TEXT 2 200 32\nMy Pages\nfile name on palm\n"
      "DROPDOWN 6 3\nFIRST\nSecond\nx\n"
      "CHECKBOX 4 1 1 0\nadd date to name\nb\nc\nOptions\n"
      "checkbox 5 1 1 0 0\nA\nB\nC\nD\nLinks\n"
      "RADIO 3 1\npelagra\nGeneric Doc\nOutput Format\n"
      "NUMBER 2 50 4\n500\nmaximum column width\n");
  Settings defaults;
  EXPECT_EQ(s.name, defaults.name);
  EXPECT_EQ(s.start_occurrence, 0);
  EXPECT_EQ(s.format, 0);
  EXPECT_EQ(s.width, 200);
  EXPECT_TRUE(!s.boxes[0] && !s.boxes[1] && s.boxes[2] && s.boxes[3]);
  EXPECT_TRUE(!s.flags[0] && !s.flags[1] && s.flags[2]);
}

TEST(ParamsReader, ValuesMayBeEmptyOrNotNumbers) {
  Settings s =
      read_text("TEXT 2 200 32\n\nFile Name on Palm\nNUMBER 2 50 4\n\nMaximum Column Width\n");
  EXPECT_EQ(s.name, "");
  EXPECT_EQ(s.width, 200);  // an empty number line keeps the default
  s = read_text("NUMBER 2 50 4\n  -42px\nMaximum Column Width\n");
  EXPECT_EQ(s.width, -42);
  s = read_text("NUMBER 2 50 4\nwide\nMaximum Column Width\n");
  EXPECT_EQ(s.width, 200);
  // A label on the very first line has no value line before it.
  s = read_text("File Name on Palm\n");
  EXPECT_EQ(s.name, "Clipped Page");
  // A header without its index word leaves the choice as it was.
  s = read_text("RADIO\nPelagra\nGeneric Doc\nOutput Format\n");
  EXPECT_EQ(s.format, 0);
}

TEST(ParamsReader, TextAreaCountOneHasNoTextLines) {
  Settings s = read_text(
      "TEXTAREA 1 300 50 10000\nDownload URLs or Paths\n"
      "TEXT 2 200 32\nName\nFile Name on Palm\n");
  EXPECT_TRUE(s.addresses.empty());
  EXPECT_EQ(s.name, "Name");
}

TEST(ParamsReader, TextAreaLinesAreNotMatchedAsLabels) {
  Settings s = read_text("TEXTAREA 3 300 50 10000\nMy Pages\nFile Name on Palm\nlabel\n");
  EXPECT_EQ(s.addresses, (std::vector<std::string>{"My Pages", "File Name on Palm"}));
  EXPECT_EQ(s.name, "Clipped Page");
}

TEST(ParamsReader, TextAreaCountBeyondTheFileTakesWhatIsThere) {
  Settings s =
      read_text("TEXT 2 200 32\nMine\nFile Name on Palm\nTEXTAREA 2000000000 1 1 1\na\r\nb");
  EXPECT_EQ(s.addresses, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s.name, "Mine");
  s = read_text("TEXTAREA -5\nFile Name on Palm\n");
  EXPECT_TRUE(s.addresses.empty());
}

TEST(ParamsReader, TextAreaKeepsOnlyItsMaximumAndReadsPastTheRest) {
  Settings s =
      read_text("TEXTAREA 6\n1\n2\n3\n4\nFile Name on Palm\nlabel\nX\nFile Name on Palm\n");
  EXPECT_EQ(s.addresses, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(s.name, "X");
}

TEST(ParamsReader, CheckboxWithFewerNumbersThanBoxesKeepsTheRest) {
  Settings s = read_text(
      "CHECKBOX 5 1\nA\nB\nC\nD\nLinks\n"
      "CHECKBOX 4 1\nAdd Date to Name\nAdd Time to Name\nInclude Title\nOptions\n");
  EXPECT_TRUE(s.boxes[0] && !s.boxes[1] && s.boxes[2] && s.boxes[3]);
  EXPECT_TRUE(s.flags[0] && !s.flags[1] && s.flags[2]);
  // Numbers end at the first word that is not one.
  s = read_text("CHECKBOX 5 0 1 x 0\nA\nB\nC\nD\nLinks\n");
  EXPECT_TRUE(!s.boxes[0] && s.boxes[1] && s.boxes[2] && s.boxes[3]);
  // More numbers than boxes: the extra ones are ignored.
  s = read_text("CHECKBOX 5 1 1 1 1 1 1 1\nA\n");
  EXPECT_TRUE(s.boxes[0] && s.boxes[1] && s.boxes[2] && s.boxes[3]);
  // The header start is compared over its length only ("CHECKBOX 5" also starts "CHECKBOX 50").
  s = read_text("CHECKBOX 50 1 1 0 0\n");
  EXPECT_TRUE(s.boxes[0] && s.boxes[1] && !s.boxes[2] && !s.boxes[3]);
}

TEST(ParamsReader, LongLinesArriveInPiecesOf199) {
  std::string long_value = std::string(199, 'a') + std::string(51, 'b');
  Settings s = read_text("TEXT 2 250 250\n" + long_value + "\r\nFile Name on Palm\r\n");
  EXPECT_EQ(s.name, std::string(51, 'b'));
  // Exactly 199 characters stay one line, with CR LF or LF.
  s = read_text("TEXT 2 250 250\r\n" + std::string(199, 'c') + "\r\nFile Name on Palm\r\n");
  EXPECT_EQ(s.name, std::string(199, 'c'));
  s = read_text("TEXT 2 250 250\n" + std::string(199, 'c') + "\nFile Name on Palm\n");
  EXPECT_EQ(s.name, std::string(199, 'c'));
  // 398 characters: two full pieces.
  s = read_text("x\n" + std::string(199, 'd') + std::string(199, 'e') + "\nFile Name on Palm\n");
  EXPECT_EQ(s.name, std::string(199, 'e'));
  // A label split into pieces is never matched; its last piece may be.
  s = read_text("v\n" + std::string(199, 'f') + "File Name on Palm\n");
  EXPECT_EQ(s.name, std::string(199, 'f'));
  // TEXTAREA lines are pieces too.
  s = read_text("TEXTAREA 3\n" + std::string(200, 'g') + "\nlabel\n");
  EXPECT_EQ(s.addresses, (std::vector<std::string>{std::string(199, 'g'), "g"}));
}

TEST(ParamsReader, ReadsTheWorkspaceParams) {
  support::TempDir dir;
  support::write_file(dir.file("params.in"), "TEXT 2 1 1\r\nMine\r\nFile Name on Palm\r\n");
  Settings s;
  EXPECT_TRUE(reader_for(s).read(protocol::Workspace{dir.path()}));
  EXPECT_EQ(s.name, "Mine");
}

TEST(ParamsReader, StripsEveryTrailingCarriageReturnAndLineFeed) {
  Settings s = read_text("TEXT 2 200 32\nName\r\r\nFile Name on Palm\r\r\n");
  EXPECT_EQ(s.name, "Name");
}

TEST(ParamsReader, BinaryBytesDoNotBreakTheReader) {
  const char bytes[] = "\0\xff\nTEXT 2 1 1\nN\0x\nFile Name on Palm";
  std::string text(bytes, sizeof bytes - 1);
  Settings s = read_text(text);
  EXPECT_EQ(s.name, std::string("N\0x", 3));
}

TEST(ParamsReader, MissingFileSetsNothing) {
  support::TempDir dir;
  Settings s;
  EXPECT_FALSE(reader_for(s).read(dir.file("params.in")));
  EXPECT_FALSE(reader_for(s).read(protocol::Workspace{dir.path()}));
  Settings defaults;
  EXPECT_EQ(s.name, defaults.name);
  EXPECT_TRUE(s.addresses.empty());
  // An empty file is read and sets nothing either.
  s = read_text("");
  EXPECT_EQ(s.name, defaults.name);
}

}  // namespace
}  // namespace plugin
