// The builders read a UTF-8 source or name as the handheld text it spells: each database
// equals, byte for byte, the one built with "/r" from the handheld bytes themselves.
#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds the same database twice, once from UTF-8 input and once from handheld bytes with the
// keep-bytes switch, and compares the two output files. A Case pairs the two inputs; built() runs
// the builder in a fresh temporary folder and returns the bytes of out.pdb, and
// expect_same_databases() does this for both halves of a case. The last test instead reads the
// stored text back through pdbdump.
struct Build {
  std::string source, name;
  std::vector<std::string> options;  // after the names (textpress) or before them
};

struct Case {
  const char* what;
  Build utf8, handheld;  // `handheld` is built with "/r"
};

// Six Cyrillic letters of two bytes each: the 12 bytes must come out as the six ASCII letters of
// Privet.
const std::string russian = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Privet

std::string built(const std::string& program, const Build& build, bool keep_bytes) {
  // Each call has its own folder, so an out.pdb left by one build cannot pass for the result of
  // the other.
  support::TempDir dir;
  support::write_file(dir.file("in.txt"), build.source);
  std::vector<std::string> arguments;
  if (program == PROGRAM_TEXTPRESS) {
    arguments = {"in.txt", "out.pdb", build.name};
    arguments.insert(arguments.end(), build.options.begin(), build.options.end());
    if (keep_bytes) arguments.push_back("/r");
  } else {
    if (keep_bytes) arguments.push_back("-r");
    arguments.insert(arguments.end(), {"in.txt", "out.pdb", build.name});
  }
  support::RunResult result = support::run_program(program, arguments, {.directory = dir.path()});
  // ASSERT_EQ does not compile in a function that returns a value, so a failed run is recorded
  // here and the read still follows.
  EXPECT_EQ(result.exit_status, 0) << result.err;
  return support::read_file(dir.file("out.pdb"));
}

void expect_same_databases(const std::string& program, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string from_utf8 = built(program, c.utf8, false);
    // Two empty results would compare equal and let the case pass.
    EXPECT_FALSE(from_utf8.empty());
    EXPECT_EQ(from_utf8, built(program, c.handheld, true));
  }
}

// In the last case 30 n's and two é are 34 bytes as UTF-8 and 32 once translated, and the expected
// name keeps 31 of them, so one é survives. A cut at 31 bytes made before translation would leave
// the é split after its byte C3.
TEST(BuildersTranslation, TextpressSourcesNamesAndPasswords) {
  // The a's fill offsets 0 to 65534, so C3 is the last byte of the first 65536 and A9 the first of
  // the next piece.
  std::string long_line(65535, 'a');  // the "é" straddles the 64 KiB read piece
  expect_same_databases(
      PROGRAM_TEXTPRESS,
      {
          {"UTF-8 text and name",
           {"Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D\r\n" + russian + " \xE2\x99\xA5\n",
            "Caf\xC3\xA9 Notes",
            {}},
           {"Caf\xE9 \x93q\x94\r\n"
            "Privet \x8F\n",
            "Caf\xE9 Notes",
            {}}},
          {"a sequence across the read piece",
           {long_line + "\xC3\xA9", "Long", {}},
           {long_line + "\xE9", "Long", {}}},
          {"handheld text stays, 437 name rule kept",
           {"Caf\xE9 \x93q\x94\n", "M\x84rz", {}},
           {"Caf\xE9 \x93q\x94\n", "M\xE4rz", {}}},
          {"no 437 rule on a UTF-8 name; escapes still",
           {"x", "\xE2\x80\x9A\\x84", {}},
           {"x", "\\x82\\x84", {}}},
          {"UTF-8 password (the hash reads only ASCII)",
           {"secret", "Doc", {"/P", russian}},
           {"secret", "Doc", {"/P", "Privet"}}},
          {"name cut after translation",
           {"x", std::string(30, 'n') + "\xC3\xA9\xC3\xA9", {}},
           {"x", std::string(30, 'n') + "\xE9", {}}},
      });
}

TEST(BuildersTranslation, FoliopressAndDinerpress) {
  // Literals are split after some hex escapes because an escape takes in every hex digit that
  // follows: "\x80" joined to "5" would read as one escape, as would "\x93" joined to the B of
  // Best.
  expect_same_databases(PROGRAM_FOLIOPRESS,
                        {{"UTF-8 script and name",
                          {"LABEL\n\tX\t1\n\tY\t1\n\tTEXT \"Caf\xC3\xA9 \xE2\x82\xAC"
                           "5 " +
                               russian + "\"\n",
                           "Caf\xC3\xA9",
                           {}},
                          {"LABEL\n\tX\t1\n\tY\t1\n\tTEXT \"Caf\xE9 \x80"
                           "5 Privet\"\n",
                           "Caf\xE9",
                           {}}}});
  expect_same_databases(PROGRAM_DINERPRESS,
                        {{"UTF-8 list and name",
                          {"Caf\xC3\xA9 M\xC3\xBCller\nFrench\nCheap\n\xE2\x80\x9C"
                           "Best cr\xC3\xAApes\xE2\x80\x9D\n",
                           "K\xC3\xB6ln",
                           {}},
                          {"Caf\xE9 M\xFCller\nFrench\nCheap\n\x93"
                           "Best cr\xEApes\x94\n",
                           "K\xF6ln",
                           {}}}});
}

// "/r" keeps a UTF-8 source as it is.
TEST(BuildersTranslation, KeepBytesStoresTheSource) {
  support::TempDir dir;
  std::string source = "Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D\n";
  support::write_file(dir.file("in.txt"), source);
  // The switch is spelled "-r" here, where built() passes textpress "/r", so both spellings are
  // exercised.
  support::RunResult made = support::run_program(
      PROGRAM_TEXTPRESS, {"in.txt", "out.pdb", "Doc", "-r"}, {.directory = dir.path()});
  ASSERT_EQ(made.exit_status, 0) << made.err;
  // --raw is needed for the comparison: without it pdbdump would take the stored bytes for
  // handheld text and translate them on the way out.
  support::RunResult shown = support::run_program(PROGRAM_PDBDUMP, {"--text", "--raw", "out.pdb"},
                                                  {.directory = dir.path()});
  EXPECT_EQ(shown.out, source);
}

}  // namespace
