// Reading command scripts: sources with blanks and quotes, names with quotes, options.
#include "protocol/command_script.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

// Runs the command reader and writer against tables of short scripts. One test reads single lines
// and compares the parsed fields; others check the one-line error answer and exact failure
// messages. The round trip writes a command, compares its line and reads it back, and the last
// test builds a script in one chain of CommandWriter calls. Expected lacks the line number and the
// quoted flag, so the first test leaves those unchecked.
struct Expected {
  CommandKind kind;
  std::string source, file, text, option;
};

TEST(CommandScript, ReadsEachCommandsArguments) {
  struct Case {
    std::string line;
    Expected command;
  };
  // The table pins where an argument ends. UNZIP takes the rest of the line, so "down in.tmp"
  // keeps its blank, while HTTP splits bare words; a trailing CR and tab are dropped for both.
  // Quotes inside a quoted name stay: "Say "hi" now" -t gives the name Say "hi" now and the option
  // -t.
  const Case cases[] = {
      {"HTTP \"http://a.example/x y.htm\" clip0000.tmp -o",
       {CommandKind::http, "http://a.example/x y.htm", "clip0000.tmp", "", "-o"}},
      {"HTTP http://a.example/b.htm clip0001.tmp",
       {CommandKind::http, "http://a.example/b.htm", "clip0001.tmp", "", ""}},
      {"HTTP \"C:\\My Pages\\a.htm\" downin.tmp",
       {CommandKind::http, "C:\\My Pages\\a.htm", "downin.tmp", "", ""}},
      {"MESSAGE Analyzing Page(s)...", {CommandKind::message, "", "", "Analyzing Page(s)...", ""}},
      {"MAKEDOC clipout.tmp \"Clipped Page\" /t",
       {CommandKind::make_doc, "", "clipout.tmp", "Clipped Page", "/t"}},
      {"MAKEDOC clipout.tmp \"Say \"hi\" now\" -t",
       {CommandKind::make_doc, "", "clipout.tmp", "Say \"hi\" now", "-t"}},
      {"MAKEDOC clipout.tmp \"\"", {CommandKind::make_doc, "", "clipout.tmp", "", ""}},
      {"MAKEFOLIO csvout.tmp \"Spreadsheet 12/20/26\"",
       {CommandKind::make_folio, "", "csvout.tmp", "Spreadsheet 12/20/26", ""}},
      {"UNZIP downin.tmp", {CommandKind::unzip, "", "downin.tmp", "", ""}},
      {"INSTALL ziptmp\\*.pdb", {CommandKind::install, "", "ziptmp\\*.pdb", "", ""}},
      {"UNZIP down in.tmp\r\t", {CommandKind::unzip, "", "down in.tmp", "", ""}},
      {"HTTP a.htm b.tmp\r\t", {CommandKind::http, "a.htm", "b.tmp", "", ""}},
      {"RETURN", {CommandKind::again, "", "", "", ""}},
      {"DONE", {CommandKind::done, "", "", "", ""}},
      {"HTTP \"http://a.example/story\" item0000_0003.tmp -r",
       {CommandKind::http, "http://a.example/story", "item0000_0003.tmp", "", "-r"}},
      {"RECALL \"Morning News\" delivered.tmp",
       {CommandKind::recall, "", "delivered.tmp", "Morning News", ""}},
      {"REMEMBER \"Say \"hi\"\" delivering.tmp",
       {CommandKind::remember, "", "delivering.tmp", "Say \"hi\"", ""}},
      {"MISSED http://a.example/ is not a feed and names none",
       {CommandKind::missed, "", "", "http://a.example/ is not a feed and names none", ""}},
  };
  for (const Case& c : cases) {
    platform::Result<CommandScript> script = parse_command_script(c.line + "\n");
    // ASSERT rather than EXPECT, because the lines below read through the result; a failure leaves
    // the whole test, so later cases do not run.
    ASSERT_TRUE(script) << c.line << ": " << script.message();
    // Guards the [0] below, and shows that the line end added above starts no second command.
    ASSERT_EQ(script->commands.size(), 1u) << c.line;
    const Command& command = script->commands[0];
    EXPECT_EQ(command.kind, c.command.kind) << c.line;
    EXPECT_EQ(command.source, c.command.source) << c.line;
    EXPECT_EQ(command.file, c.command.file) << c.line;
    EXPECT_EQ(command.text, c.command.text) << c.line;
    EXPECT_EQ(command.option, c.command.option) << c.line;
  }
}

// The text has no line end and is still taken as the whole answer; the error line keeps its
// "ERROR: " prefix.
TEST(CommandScript, AnErrorAnswerIsOneLine) {
  platform::Result<CommandScript> script =
      parse_command_script("ERROR: Could not fetch requested file");
  ASSERT_TRUE(script);
  EXPECT_TRUE(script->is_error);
  EXPECT_EQ(script->error_line, "ERROR: Could not fetch requested file");
  EXPECT_TRUE(script->commands.empty());
}

TEST(CommandScript, LineNumbersCountEmptyLinesToo) {
  // Messages are compared whole, with the offending line repeated unescaped at the end. MAKEDOC
  // has two words, a and b, before the name, and the last RECALL has two after it; neither pair is
  // joined into one file name.
  const std::pair<const char*, const char*> cases[] = {
      {"MESSAGE a\n\nmessage b\n",
       "status.out line 3: unknown command \"message\" in \"message b\""},
      {"UNZIP\n", "status.out line 1: UNZIP needs a file name in \"UNZIP\""},
      {"MAKEDOC a b \"N\"\n",
       "status.out line 1: MAKEDOC needs one file name before the name in \"MAKEDOC a b \"N\"\""},
      {"RECALL News delivered.tmp\n",
       "status.out line 1: RECALL needs a name in double quotes and a file name in \"RECALL News "
       "delivered.tmp\""},
      {"REMEMBER \"News\"\n",
       "status.out line 1: REMEMBER needs a name and one file name after it in \"REMEMBER "
       "\"News\"\""},
      {"RECALL \"News\" a b\n",
       "status.out line 1: RECALL needs a name and one file name after it in \"RECALL \"News\" a "
       "b\""},
  };
  for (const auto& [text, message] : cases) {
    platform::Result<CommandScript> script = parse_command_script(text);
    EXPECT_FALSE(script) << text;
    EXPECT_EQ(script.message(), message);
  }
}

// Each command's line, and the reader giving back the same command.
TEST(CommandScript, WritesLinesTheReaderGivesBack) {
  struct Case {
    Command command;
    std::string line;
  };
  // Fields left out of an initializer keep their defaults, so line is 0 here. In HTTP """ f the
  // source is itself one double quote, so the last quote is the closing one. In HTTP a -o -o the
  // first -o is the file and the second the option. An empty message still gets the blank after
  // its word.
  const Case cases[] = {
      {{.kind = CommandKind::http, .source = "http://a.example/b.htm", .file = "clip0001.tmp"},
       "HTTP http://a.example/b.htm clip0001.tmp\n"},
      {{.kind = CommandKind::http,
        .source = "http://a.example/x y.htm",
        .file = "clip0000.tmp",
        .option = "-o",
        .quoted = true},
       "HTTP \"http://a.example/x y.htm\" clip0000.tmp -o\n"},
      {{.kind = CommandKind::http, .source = "\"", .file = "f", .quoted = true}, "HTTP \"\"\" f\n"},
      {{.kind = CommandKind::http, .source = "a", .file = "-o", .option = "-o"}, "HTTP a -o -o\n"},
      {{.kind = CommandKind::message, .text = "Analyzing Page(s)..."},
       "MESSAGE Analyzing Page(s)...\n"},
      {{.kind = CommandKind::message}, "MESSAGE \n"},
      {{.kind = CommandKind::make_doc, .file = "clipout.tmp", .text = "Say \"hi\"", .option = "-t"},
       "MAKEDOC clipout.tmp \"Say \"hi\"\" -t\n"},
      {{.kind = CommandKind::make_folio, .file = "csvout.tmp", .text = ""},
       "MAKEFOLIO csvout.tmp \"\"\n"},
      {{.kind = CommandKind::unzip, .file = "downin.tmp"}, "UNZIP downin.tmp\n"},
      {{.kind = CommandKind::install, .file = "ziptmp\\my file.pdb"},
       "INSTALL ziptmp\\my file.pdb\n"},
      {{.kind = CommandKind::again}, "RETURN\n"},
      {{.kind = CommandKind::done}, "DONE\n"},
      {{.kind = CommandKind::recall, .file = "delivered.tmp", .text = "News"},
       "RECALL \"News\" delivered.tmp\n"},
      {{.kind = CommandKind::remember, .file = "delivering.tmp", .text = "News 2"},
       "REMEMBER \"News 2\" delivering.tmp\n"},
      {{.kind = CommandKind::missed, .text = "x is not a feed"}, "MISSED x is not a feed\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write_command(c.command), c.line);
    platform::Result<CommandScript> script = parse_command_script(c.line);
    ASSERT_TRUE(script) << c.line << ": " << script.message();
    Command expected = c.command;
    // The reader numbers lines from 1, and Command's == compares the number too, so the 0 from the
    // table would not match.
    expected.line = 1;
    // Comparing whole scripts also checks that is_error is false, error_line is empty and the
    // quoted flag survives.
    EXPECT_EQ(*script, (CommandScript{.commands = {expected}})) << c.line;
  }
  CommandScript error{.is_error = true, .error_line = "ERROR: Could not fetch requested page"};
  EXPECT_EQ(write_command_script(error), "ERROR: Could not fetch requested page");
}

TEST(CommandWriter, AScriptOneCallALine) {
  // text() returns a reference into the temporary writer, which lives only to the end of this
  // statement, so the result is copied into a string; a reference kept here would dangle.
  std::string text = CommandWriter()
                         .http_quoted("http://a.example/f.zip", "downin.tmp")
                         .message("Processing File...")
                         .unzip("downin.tmp")
                         .install("ziptmp\\*.pdb")
                         .make_doc("clipout.tmp", "Clipped Page", "/t")
                         .make_folio("csvout.tmp", "SpreadSheet")
                         .http_article("http://a.example/story", "item0000_0000.tmp")
                         .recall("News", "delivered.tmp")
                         .missed("x could not be read")
                         .remember("News", "delivering.tmp")
                         .again()
                         .done()
                         .text();
  // Lines stand in call order. http_quoted without dash_o ends after the file, http_article adds
  // -r, and DONE is still written after RETURN.
  EXPECT_EQ(text,
            "HTTP \"http://a.example/f.zip\" downin.tmp\nMESSAGE Processing File...\n"
            "UNZIP downin.tmp\nINSTALL ziptmp\\*.pdb\nMAKEDOC clipout.tmp \"Clipped Page\" /t\n"
            "MAKEFOLIO csvout.tmp \"SpreadSheet\"\n"
            "HTTP \"http://a.example/story\" item0000_0000.tmp -r\nRECALL \"News\" delivered.tmp\n"
            "MISSED x could not be read\nREMEMBER \"News\" delivering.tmp\nRETURN\nDONE\n");
}

}  // namespace
}  // namespace protocol
