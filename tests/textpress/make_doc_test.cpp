// The in-process MAKEDOC entry point builds what the program builds.
#include <gtest/gtest.h>

#include <cstdio>

#include "builders/textpress/front_end.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/textpress/expected_database.h"

namespace {

// Takes the stream position as the length, so the stream must stand at its end, as it does after
// writing. The rewind is also what lets the stream switch from writing to reading. The last resize
// cuts the string to what fread delivered.
std::string read_stream(std::FILE* stream) {
  std::fflush(stream);
  std::string bytes(static_cast<std::size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream));
  return bytes;
}

TEST(MakeDoc, BuildsWhatTheProgramBuilds) {
  support::TempDir dir;
  std::string text;
  // The lines add up to 160 + 1530 + 14400 = 16090 bytes, which take up the four data records
  // named in the report below.
  for (int i = 0; i < 900; ++i) text += "Clipped line " + std::to_string(i) + "\r\n";
  support::write_file(dir.file("clipout.tmp"), text);
  struct Case {
    std::string option;
    std::vector<std::string> program_options;
  };
  // The entry point takes one option string where the program takes a list, so an empty string
  // stands opposite no argument at all.
  for (const Case& c : std::vector<Case>{{"", {}}, {"/t", {"/t"}}, {"-t", {"-t"}}}) {
    std::FILE* progress = std::tmpfile();
    int status = textpress::make_doc_database(dir.file("clipout.tmp"), "News \\xE4 12/20/26",
                                              c.option, dir.file("made.pdb"), progress);
    EXPECT_EQ(status, 0);
    std::string lines = read_stream(progress);
    std::fclose(progress);
    std::vector<std::string> arguments{"clipout.tmp", "program.pdb", "News \\xE4 12/20/26"};
    arguments.insert(arguments.end(), c.program_options.begin(), c.program_options.end());
    support::RunOptions options;
    options.directory = dir.path();
    support::RunResult result = support::run_program(PROGRAM_TEXTPRESS, arguments, options);
    ASSERT_EQ(result.exit_status, 0);
    EXPECT_EQ(support::read_file(dir.file("made.pdb")),
              support::read_file(dir.file("program.pdb")));
    // Progress and the closing report, without banner or closing line.
    EXPECT_EQ(lines, result.err.substr(textpress_test::banner.size()) +
                         "Wrote header plus 4 data record(s)\n");
  }
}

TEST(MakeDoc, TargetNamedStdoutIsAFileAndErrorsAreReported) {
  support::TempDir dir;
  support::write_file(dir.file("in.txt"), "short");
  std::FILE* progress = std::tmpfile();
  EXPECT_EQ(
      textpress::make_doc_database(dir.file("in.txt"), "Doc", "", dir.file("STDOUT"), progress), 0);
  EXPECT_TRUE(support::exists(dir.file("STDOUT")));
  EXPECT_EQ(
      textpress::make_doc_database(dir.file("none.txt"), "Doc", "", dir.file("x.pdb"), progress),
      1);
  std::string lines = read_stream(progress);
  std::fclose(progress);
  // Both calls share one stream, so their lines stand in call order. The five bytes do not shrink,
  // hence 100%.
  EXPECT_EQ(lines,
            "Writing record 0 5 bytes (100%)\nWrote header plus 1 data record(s)\n"
            "ERROR: Can't read file " +
                dir.file("none.txt") + "\n");
}

}  // namespace
