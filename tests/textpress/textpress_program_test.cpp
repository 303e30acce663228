// The built textpress in batch mode: whole console output, whole databases,
// options, STDOUT mode, faults (error statuses, a disk that fills up, a kill)
// and over-long settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "builders/textpress/lock.h"
#include "formats/container.h"
#include "formats/doc_decoder.h"
#include "tests/support/damage.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/textpress/expected_database.h"

namespace {

using namespace textpress_test;

const std::string hello = "Hello Hello Hello!";
// Ten bytes that stand for the eighteen of hello. 10 / 18 is 55.5 percent, cut to the 55% that the
// progress lines in these tests show.
const std::string hello_tokens = "\x48\x65\x6C\x6C\x6F\x20\x80\x37\x6F\x21";

// GoogleTest builds a new fixture object for each test, so each one starts in a directory of its
// own. The directory listings below rely on that: they name exactly the files the test itself put
// there or had built.
class TextpressProgram : public ::testing::Test {
 protected:
  // The program runs inside the temporary directory, so tests pass bare file names and the error
  // messages repeat them without a path. argv0 matters to the closing-line test; the others leave
  // it empty.
  support::RunResult run(const std::vector<std::string>& arguments, const std::string& argv0 = "") {
    support::RunOptions options;
    options.directory = dir_.path();
    options.argv0 = argv0;
    return support::run_program(PROGRAM_TEXTPRESS, arguments, options);
  }
  std::string file(const std::string& name) { return support::read_file(dir_.file(name)); }
  void write(const std::string& name, const std::string& bytes) {
    support::write_file(dir_.file(name), bytes);
  }

  support::TempDir dir_;
};

TEST_F(TextpressProgram, OneOrTwoArgumentsPrintTheUsage) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"in.txt"}, std::vector<std::string>{"in.txt", "out.pdb"}}) {
    // A readable source is in place, so the usage text comes from the number of arguments and not
    // from a missing file.
    write("in.txt", hello);
    support::RunResult result = run(arguments);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, banner + usage);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(support::exists(dir_.file("out.pdb")));
  }
}

TEST_F(TextpressProgram, BatchRunWritesTheWholeDatabase) {
  write("in.txt", hello);
  support::RunResult result = run({"in.txt", "out.pdb", "Hello Doc"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, banner + "Writing record 0 18 bytes (55%)\n");
  // In file mode progress goes to standard error and the report to standard output. STDOUT mode
  // has to move the report, because standard output then carries the database.
  EXPECT_EQ(result.out, "Wrote header plus 1 data record(s)\n" + done_line);
  EXPECT_EQ(file("out.pdb"),
            expected_database("Hello Doc", "REAd", {doc_header(18, 1), hello_tokens}));
  // Comparing the full listing also catches a temporary file left beside the target.
  EXPECT_EQ(support::names_in(dir_.path()), (std::vector<std::string>{"in.txt", "out.pdb"}));
}

// With no text there is no data record and so no progress line. The header record is still
// written, with a length and a record count of zero.
TEST_F(TextpressProgram, EmptySourceGivesOnlyTheDocHeaderRecord) {
  write("in.txt", "");
  support::RunResult result = run({"in.txt", "out.pdb", "Empty"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, banner);
  EXPECT_EQ(result.out, "Wrote header plus 0 data record(s)\n" + done_line);
  EXPECT_EQ(file("out.pdb"), expected_database("Empty", "REAd", {doc_header(0, 0)}));
}

TEST_F(TextpressProgram, OptionsChooseCreatorAndLock) {
  write("in.txt", hello);
  // The expected tags come from the builder's own function, so this test checks where the tag goes
  // and which mode and password were chosen, not the bytes of the tag itself.
  std::string every_time = textpress::make_lock_tag(textpress::LockMode::every_time, "pw");
  std::string once = textpress::make_lock_tag(textpress::LockMode::once, "pw");
  std::string unlocked_tag = textpress::make_lock_tag(textpress::LockMode::every_time, "");
  struct Case {
    std::vector<std::string> options;
    std::string creator, tag;
  };
  for (const Case& c : std::vector<Case>{
           {{}, "REAd", ""},
           {{"/t"}, "PlGr", ""},
           {{"-t"}, "PlGr", ""},
           {{"/T"}, "PlGr", ""},
           {{"-town"}, "PlGr", ""},   // only the second character counts
           {{"t", "/"}, "REAd", ""},  // not options
           {{"/p", "pw"}, "REAd", every_time},
           {{"-P", "pw", "/t"}, "PlGr", once},
           {{"/p", "other", "/P", "pw"}, "REAd", once},  // the last lock option decides
           {{"/P", "\\x50W"}, "REAd", once},             // the password is decoded, case ignored
           {{"/p", "\\x00pw"}, "REAd", unlocked_tag},    // an escaped NUL ends the password
       }) {
    std::vector<std::string> arguments{"in.txt", "out.pdb", "Doc"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    support::RunResult result = run(arguments);
    EXPECT_EQ(result.exit_status, 0);
    std::string database = file("out.pdb");
    // In a Palm database header the type takes bytes 60 to 63 and the creator bytes 64 to 67, so
    // one eight-byte slice covers both.
    EXPECT_EQ(database.substr(60, 8), "TEXt" + c.creator) << c.options.size();
    std::uint32_t offset = 0, size = 0;
    // Record 0 is the doc header, so record 1 holds the first text. The check must stop the test
    // on failure, since offset and size are used right after it.
    ASSERT_EQ(formats::pdb_image_record_entry(database, 1, &offset, &size), 0);
    std::string text;
    ASSERT_EQ(formats::decode_doc_record(database.substr(offset, size), text),
              formats::DecodeResult::ok);
    EXPECT_EQ(text.substr(0, c.tag.size()), c.tag);
    // The lock adds its tag and nothing more: the decoded text is the tag followed by the 18
    // characters of hello, scrambled or not.
    EXPECT_EQ(text.size(), c.tag.size() + hello.size());
    // The first byte after the tag stays as read; the next is the first scrambled one.
    EXPECT_EQ(text[c.tag.size()], 'H');
    EXPECT_EQ(text[c.tag.size() + 1],
              c.tag.empty() ? 'e' : static_cast<char>(textpress::scramble_byte('e')));
  }
}

TEST_F(TextpressProgram, PasswordsDifferingInCaseGiveTheSameDatabase) {
  write("in.txt", hello);
  ASSERT_EQ(run({"in.txt", "a.pdb", "Doc", "/p", "Open Sesame"}).exit_status, 0);
  ASSERT_EQ(run({"in.txt", "b.pdb", "Doc", "/p", "oPEN sESAME"}).exit_status, 0);
  // The third password differs in its last letter. Without it the test would also pass if
  // passwords had no effect on the database at all.
  ASSERT_EQ(run({"in.txt", "c.pdb", "Doc", "/p", "Open Sesamf"}).exit_status, 0);
  EXPECT_EQ(file("a.pdb"), file("b.pdb"));
  EXPECT_NE(file("a.pdb"), file("c.pdb"));
}

// /p stands last, so no argument is left to be its password. The run ends with status 1 and no
// database, although the /t before it is a valid option.
TEST_F(TextpressProgram, LockOptionWithoutPasswordIsRefused) {
  write("in.txt", hello);
  support::RunResult result = run({"in.txt", "out.pdb", "Doc", "/t", "/p"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, banner + usage);
  EXPECT_FALSE(support::exists(dir_.file("out.pdb")));
}

TEST_F(TextpressProgram, OptionOfAnUnknownLetterIsNamed) {
  write("in.txt", hello);
  // In "/-t" the second character is the dash, so the option is unknown even though a t follows.
  // The message repeats the option as typed.
  for (const char* option : {"/x", "-q", "/-t"}) {
    support::RunResult result = run({"in.txt", "out.pdb", "Doc", "/t", option});
    EXPECT_EQ(result.exit_status, 2) << option;
    EXPECT_EQ(result.err, banner + "textpress: unknown option " + option +
                              "; the options are /t, /p, /P and /r\n" + usage);
    EXPECT_FALSE(support::exists(dir_.file("out.pdb")));
  }
  // Only the second character counts, and a password is not an option.
  EXPECT_EQ(run({"in.txt", "out.pdb", "Doc", "/text", "/p", "/secret"}).exit_status, 0);
}

TEST_F(TextpressProgram, DocNamesAreDecodedAndCut) {
  write("in.txt", hello);
  struct Case {
    std::string typed, stored;
  };
  // The stored name holds at most 31 bytes, counted after decoding: "\\x41" and 31 b's are 35
  // typed characters, decode to 32 and lose the last b. A raw byte 84 hex is stored as E4, while
  // an escape names the stored byte directly.
  for (const Case& c : std::vector<Case>{
           {"\\xE4rger", "\xE4rger"},
           {"K\x84se", "K\xE4se"},
           {std::string(31, 'n'), std::string(31, 'n')},
           {std::string(40, 'n'), std::string(31, 'n')},
           {std::string(300, 'n'), std::string(31, 'n')},
           {"\\x41" + std::string(31, 'b'), "A" + std::string(30, 'b')},  // cut after decoding
           {"ab\\x00cd", "ab"},  // an escaped NUL ends the name; the pre-fill follows it
       }) {
    ASSERT_EQ(run({"in.txt", "out.pdb", c.typed}).exit_status, 0);
    EXPECT_EQ(file("out.pdb"),
              expected_database(c.stored, "REAd", {doc_header(18, 1), hello_tokens}));
  }
}

// Standard output must hold the database and nothing else, so the report joins the progress on
// standard error and the closing line is dropped.
TEST_F(TextpressProgram, StdoutModeWritesOnlyTheDatabaseToStandardOutput) {
  write("in.txt", hello);
  support::RunResult result = run({"in.txt", "STDOUT", "Hello Doc", "-t"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, expected_database("Hello Doc", "PlGr", {doc_header(18, 1), hello_tokens}));
  EXPECT_EQ(result.err,
            banner + "Writing record 0 18 bytes (55%)\nWrote header plus 1 data record(s)\n");
  EXPECT_FALSE(support::exists(dir_.file("STDOUT")));

  // Any other spelling is a file name.
  result = run({"in.txt", "stdout", "Hello Doc", "-t"});
  EXPECT_EQ(result.out, "Wrote header plus 1 data record(s)\n" + done_line);
  EXPECT_EQ(file("stdout"),
            expected_database("Hello Doc", "PlGr", {doc_header(18, 1), hello_tokens}));
}

// The text runs to at least 50000 bytes and the build is locked, so many records and the
// scrambling are compared too. The third build shows that the output does not change from run to
// run, which the tests comparing separate builds depend on.
TEST_F(TextpressProgram, FileAndStdoutModesBuildTheSameBytes) {
  std::string text;
  for (int i = 0; text.size() < 50000; ++i)
    text += "Line " + std::to_string(i * 7919 % 1000) + " of the \0log\r\n";
  write("in.txt", text);
  ASSERT_EQ(run({"in.txt", "out.pdb", "Big", "/P", "x"}).exit_status, 0);
  support::RunResult result = run({"in.txt", "STDOUT", "Big", "/P", "x"});
  EXPECT_EQ(result.out, file("out.pdb"));
  ASSERT_EQ(run({"in.txt", "again.pdb", "Big", "/P", "x"}).exit_status, 0);
  EXPECT_EQ(file("again.pdb"), file("out.pdb"));
}

TEST_F(TextpressProgram, ClosingLineDependsOnTheInvocationName) {
  write("in.txt", hello);
  struct Case {
    std::string argv0;
    bool done;
  };
  // The closing line goes away when the name ends in ".exe" or ".EXE" with something before it.
  // The bare extension and the mixed-case ".Exe" keep it.
  for (const Case& c : std::vector<Case>{{"textpress.exe", false},
                                         {"TEXTPRESS.EXE", false},
                                         {"a.exe", false},
                                         {".exe", true},
                                         {"textpress.Exe", true},
                                         {"textpress", true}}) {
    support::RunResult result = run({"in.txt", "out.pdb", "Doc"}, c.argv0);
    EXPECT_EQ(result.out, "Wrote header plus 1 data record(s)\n" + (c.done ? done_line : ""))
        << c.argv0;
  }
}

// Every fault leaves an existing target byte for byte as it was and nothing
// else behind.
TEST_F(TextpressProgram, FaultsLeaveTheTargetAsItWas) {
  write("in.txt", hello);
  std::string long_name(300, 'p');
  // A directory under the target's name makes creating the database fail even though its parent
  // folder is writable.
  std::filesystem::create_directory(dir_.file("folder.pdb"));
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err, out;
  };
  // An unreadable source gives status 1 and, in file mode, still the closing line. A target that
  // cannot be created gives status 5 and nothing on standard output.
  for (const Case& c : std::vector<Case>{
           {{"missing.txt", "out.pdb", "Doc"},
            1,
            banner + "ERROR: Can't read file missing.txt\n",
            done_line},
           {{"missing.txt", "STDOUT", "Doc"},
            1,
            banner + "ERROR: Can't read file missing.txt\n",
            ""},
           {{"in.txt", "no/such/dir.pdb", "Doc"},
            5,
            banner + "ERROR: Can't create database file no/such/dir.pdb\n",
            ""},
           {{"in.txt", "folder.pdb", "Doc"},
            5,
            banner + "ERROR: Can't create database file folder.pdb\n",
            ""},
           // Paths over 255 characters are refused, never cut to another file's
           // name.
           {{long_name, "out.pdb", "Doc"},
            1,
            banner + "ERROR: Can't read file " + long_name + "\n",
            done_line},
           {{"in.txt", long_name, "Doc"},
            5,
            banner + "ERROR: Can't create database file " + long_name + "\n",
            ""},
       }) {
    // Written anew in each round, so a round that damaged the file cannot affect the next. It is
    // checked even where the arguments name another target.
    write("out.pdb", "the old database");
    support::RunResult result = run(c.arguments);
    EXPECT_EQ(result.exit_status, c.status) << c.arguments[0];
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(file("out.pdb"), "the old database");
    EXPECT_EQ(support::names_in(dir_.path()),
              (std::vector<std::string>{"folder.pdb", "in.txt", "out.pdb"}));
  }
}

// 300 and 255 characters give the same database, so whatever follows the 255th has no effect.
TEST_F(TextpressProgram, OverLongPasswordIsCut) {
  write("in.txt", hello);
  std::string password(300, 'k');
  ASSERT_EQ(run({"in.txt", "long.pdb", "Doc", "/p", password}).exit_status, 0);
  ASSERT_EQ(run({"in.txt", "cut.pdb", "Doc", "/p", password.substr(0, 255)}).exit_status, 0);
  EXPECT_EQ(file("long.pdb"), file("cut.pdb"));
}

// The unsigned product wraps at 2^32, which scatters the digits and keeps the text from shrinking
// much: i = 1 gives 2654435761 and i = 2 gives 1013904226. The text is the same on each call and
// may pass size by up to ten characters, since a whole number and its blank are added at a time.
std::string numbers(std::size_t size) {
  std::string text;
  for (unsigned i = 0; text.size() < size; ++i) text += std::to_string(i * 2654435761u) + " ";
  return text;
}

TEST_F(TextpressProgram, FullDiskKeepsTheOldDatabase) {
  support::SmallDisk disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "a small tmpfs needs root";
  // The source stays in the ordinary temporary directory, so the small disk holds the target
  // alone. To fit, 400000 bytes would have to shrink to about a sixth.
  write("in.txt",
        numbers(400000));  // its database needs far more than the 64 KiB
  support::write_file(disk.file("out.pdb"), "the old database");
  support::RunOptions options;
  options.directory = disk.path();
  support::RunResult result =
      support::run_program(PROGRAM_TEXTPRESS, {dir_.file("in.txt"), "out.pdb", "Doc"}, options);
  EXPECT_EQ(result.exit_status, 5);
  // Progress lines may come before the error, depending on how far the build got, so the end of
  // the output is compared.
  EXPECT_TRUE(result.err.ends_with("ERROR: Can't create database file out.pdb\n")) << result.err;
  EXPECT_EQ(support::read_file(disk.file("out.pdb")), "the old database");
  EXPECT_EQ(support::names_in(disk.path()), std::vector<std::string>{"out.pdb"});
}

TEST_F(TextpressProgram, TwoBuildsInOneFolderBothLand) {
  write("a.txt", numbers(2 << 20));
  write("b.txt", numbers(3 << 20));
  // Each source is first built alone, as the reference for the parallel builds. The sources differ
  // in length, so output that got mixed up would show.
  ASSERT_EQ(run({"a.txt", "a-alone.pdb", "A"}).exit_status, 0);
  ASSERT_EQ(run({"b.txt", "b-alone.pdb", "B"}).exit_status, 0);
  for (int round = 0; round < 3; ++round) {
    support::RunResult first;
    std::thread other([&] { first = run({"a.txt", "a.pdb", "A"}); });
    support::RunResult second = run({"b.txt", "b.pdb", "B"});
    // first is written by the other thread and may be read only after the join. No ASSERT may
    // stand between starting the thread and this line, because returning with the thread unjoined
    // ends the whole test program.
    other.join();
    EXPECT_EQ(first.exit_status, 0);
    EXPECT_EQ(second.exit_status, 0);
    EXPECT_EQ(file("a.pdb"), file("a-alone.pdb"));
    EXPECT_EQ(file("b.pdb"), file("b-alone.pdb"));
  }
  EXPECT_EQ(
      support::names_in(dir_.path()),
      (std::vector<std::string>{"a-alone.pdb", "a.pdb", "a.txt", "b-alone.pdb", "b.pdb", "b.txt"}));
}

TEST_F(TextpressProgram, KilledBuildLeavesTheOldOrTheWholeNewDatabase) {
  // About 25 million bytes make the build long enough to be interrupted. If it finishes before a
  // delay runs out, the comparison below accepts the complete database as well.
  write("in.txt", numbers(24 << 20));
  ASSERT_EQ(run({"in.txt", "whole.pdb", "Doc"}).exit_status, 0);
  std::string whole = file("whole.pdb");
  // Removed so that the listings in the loop hold just the source and the target.
  std::remove(dir_.file("whole.pdb").c_str());
  for (int delay_ms : {20, 200, 800}) {
    write("out.pdb", "the old database");
    support::run_and_kill(PROGRAM_TEXTPRESS, {"in.txt", "out.pdb", "Doc"}, dir_.path(), delay_ms);
    std::string after = file("out.pdb");
    EXPECT_TRUE(after == "the old database" || after == whole)
        << "killed after " << delay_ms << " ms";
    // A kill gives the program no chance to tidy up, yet no partial file may remain under any
    // other name.
    EXPECT_EQ(support::names_in(dir_.path()), (std::vector<std::string>{"in.txt", "out.pdb"}));
  }
}

}  // namespace
