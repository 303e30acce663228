// textpress without arguments: every prompt on standard output, answers from standard
// input, and STDOUT as the target.
#include <gtest/gtest.h>

#include "builders/textpress/lock.h"
#include "formats/container.h"
#include "formats/doc_decoder.h"
#include "tests/support/builder_prompts.h"
#include "tests/support/damage.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/textpress/expected_database.h"

namespace {

using namespace textpress_test;

// The prompts follow one another directly because piped answers are not echoed. The password
// prompt is kept apart, as it comes only after a choice to protect.
const std::string prompts_to_lock =
    "Enter path to source txt file (e.g. doc.txt) -> "
    "\nEnter target pdb file (e.g. doc.pdb) -> "
    "\nEnter name of file as seen on Palm (e.g. \"Test Document\") -> "
    "\nEnter doc type to create (P=Public Format, L=Local Pelagra Format) -> "
    "\nProtect document?\n"
    "    Y=Yes. Password requested when opened every time\n"
    "    O=Yes. Password only requested once\n"
    "    N=No\n"
    "    Choice -> ";
const std::string password_prompt = "\nEnter password-> ";
// Ten bytes stand for the 18 characters of in.txt, and 10 x 100 / 18, cut to a whole number, is
// the 55% in the progress line.
const std::string hello_tokens = "\x48\x65\x6C\x6C\x6F\x20\x80\x37\x6F\x21";

// The empty argument list is what makes the program ask. Each line of input answers one prompt, in
// the order source, target, name, type and lock.
support::RunResult run_interactive(const support::TempDir& dir, const std::string& input) {
  support::write_file(dir.file("in.txt"), "Hello Hello Hello!");
  support::RunOptions options;
  options.directory = dir.path();
  options.input = input;
  return support::run_program(PROGRAM_TEXTPRESS, {}, options);
}

TEST(TextpressInteractive, AnswersBuildTheDatabase) {
  support::TempDir dir;
  // The \xE4 is typed as four characters and must end up as a single byte in the database name.
  support::RunResult result = run_interactive(dir, "in.txt\nout.pdb\nHello \\xE4\nP\nN\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, prompts_to_lock + "Wrote header plus 1 data record(s)\n" + done_line);
  EXPECT_EQ(result.err, banner + "Writing record 0 18 bytes (55%)\n");
  EXPECT_EQ(support::read_file(dir.file("out.pdb")),
            expected_database("Hello \xE4", "REAd", {doc_header(18, 1), hello_tokens}));
}

// Only the first letter of an answer counts, in either case, and an empty answer means public
// format without a lock. The password is typed as "Key" but its tag is made from "key", so case
// must not matter there.
TEST(TextpressInteractive, LocalFormatAndLockChoices) {
  struct Case {
    std::string type, choice, password;
    std::string creator, tag;
  };
  for (const Case& c : std::vector<Case>{
           {"l", "y", "Key", "PlGr",
            textpress::make_lock_tag(textpress::LockMode::every_time, "key")},
           {"Local", "O", "key", "PlGr",
            textpress::make_lock_tag(textpress::LockMode::once, "key")},
           {"public", "no", "", "REAd", ""},
           {"", "", "", "REAd", ""},
       }) {
    support::TempDir dir;
    // An empty tag marks a case without a lock; then neither the password prompt nor a password
    // line may appear.
    bool locked = !c.tag.empty();
    // CR LF line ends are taken as line ends too.
    std::string input = "in.txt\r\nout.pdb\r\nDoc\r\n" + c.type + "\r\n" + c.choice + "\r\n" +
                        (locked ? c.password + "\r\n" : "");
    support::RunResult result = run_interactive(dir, input);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, prompts_to_lock + (locked ? password_prompt : "") +
                              "Wrote header plus 1 data record(s)\n" + done_line);
    std::string database = support::read_file(dir.file("out.pdb"));
    // Type and creator sit at byte 60: 32 for the name, two 16-bit and six 32-bit fields.
    EXPECT_EQ(database.substr(60, 8), "TEXt" + c.creator);
    std::uint32_t offset = 0, size = 0;
    // Record 0 is the doc header, so the text, with any lock tag in front, starts in record 1.
    ASSERT_EQ(formats::pdb_image_record_entry(database, 1, &offset, &size), 0);
    std::string text;
    ASSERT_EQ(formats::decode_doc_record(database.substr(offset, size), text),
              formats::DecodeResult::ok);
    // Reading one character past the tag shows that the text follows at once, and, where there is
    // no tag, that nothing was put before it.
    EXPECT_EQ(text.substr(0, c.tag.size() + 1), c.tag + "H");
  }
}

// With the database on standard output, the record count moves to the error stream and the closing
// line is left out. The prompts still come first, so the database begins right after them.
TEST(TextpressInteractive, StdoutTargetPutsThePromptsAheadOfTheDatabase) {
  support::TempDir dir;
  support::RunResult result = run_interactive(dir, "in.txt\nSTDOUT\nHello\nP\nN\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, prompts_to_lock +
                            expected_database("Hello", "REAd", {doc_header(18, 1), hello_tokens}));
  EXPECT_EQ(result.err,
            banner + "Writing record 0 18 bytes (55%)\nWrote header plus 1 data record(s)\n");
}

TEST(TextpressInteractive, OverLongAnswerDoesNotSpillIntoTheNextOne) {
  support::TempDir dir;
  support::RunResult result =
      run_interactive(dir, "in.txt\nout.pdb\n" + std::string(600, 'n') + "\nL\nN\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(support::read_file(dir.file("out.pdb")),
            expected_database(std::string(31, 'n'), "PlGr", {doc_header(18, 1), hello_tokens}));
}

// Each case runs out of answers one step further on. Output must end with the prompt left
// unanswered, which shows that no default is assumed at the end of input, unlike for an empty
// line.
TEST(TextpressInteractive, EndOfInputStopsAtTheFirstUnansweredPrompt) {
  const std::string& no_answer = support::no_answer_message;
  struct Case {
    std::string input, out;
  };
  // In the second case out.pdb has no line end, yet it still counts as an answer, so the program
  // goes on to ask for the name.
  for (const Case& c : std::vector<Case>{
           {"", "Enter path to source txt file (e.g. doc.txt) -> "},
           {"in.txt\nout.pdb", prompts_to_lock.substr(0, prompts_to_lock.find("\nEnter name")) +
                                   "\nEnter name of file as seen on Palm (e.g. \"Test Document\") "
                                   "-> "},
           {"in.txt\nout.pdb\nDoc\nP\n", prompts_to_lock},
           {"in.txt\nout.pdb\nDoc\nP\nY\n", prompts_to_lock + password_prompt},
       }) {
    support::TempDir dir;
    support::RunResult result = run_interactive(dir, c.input);
    EXPECT_EQ(result.exit_status, 1) << c.input;
    EXPECT_EQ(result.out, c.out) << c.input;
    EXPECT_EQ(result.err, banner + no_answer);
    // Even when the target is already known, no file may be created before all questions are
    // answered.
    EXPECT_EQ(support::names_in(dir.path()), std::vector<std::string>{"in.txt"}) << c.input;
  }
}

}  // namespace
