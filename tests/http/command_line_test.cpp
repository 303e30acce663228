// HTTP's command line: usage text and status 5, ver, and input refused before or at connect.
#include <gtest/gtest.h>

#include "tests/http/scripted_server.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using support::run_program;

// Runs the HTTP program with arguments it should refuse or answer by itself, and compares its exit
// status and both output streams. The usage text here is the whole of the expected error output
// for a wrong command or word count. The later tests move step by step closer to the network: ver,
// then input refused before the program reports any fetch, then a connection that is turned down.
const std::string usage =
    "\nHTTP <command> [command parameters]\n\nCommands:\n\n\tver\tGet info on Winsock version\n"
    "\tget <url> [file]\tFetch file via HTTP\n\taget <url> [file]\tFetch file via HTTP with ASCII "
    "translation\n"
    "\tbget <url> [file]\tFetch binary file via HTTP - no headers\n"
    "\tbresume <url> [file]\tResume a binary file via HTTP - no headers\n"
    "\thead <url> [file]\tRetrieve headers for a file\n\tdo <url> <request-file> [file]\tSend a "
    "raw request\n\n";

TEST(HttpCommandLine, WrongArgumentCountsShowUsage) {
  // The cases sit on both sides of the accepted counts. After the command, get and its relatives
  // take one or two words and do takes two or three, so {"do", "u"} is one short and {"do", "u",
  // "r", "f", "x"} is one over. AGET and Head are there in mixed case.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"fetch", "http://127.0.0.1/"},
      {"get"},
      {"get", "u", "f", "x"},
      {"AGET"},
      {"aget", "u", "f", "x"},
      {"bget"},
      {"bget", "u", "f", "x"},
      {"bresume"},
      {"bresume", "u", "f", "x"},
      {"head"},
      {"Head", "u", "f", "x"},
      {"do"},
      {"do", "u"},
      {"do", "u", "r", "f", "x"},
  };
  for (const auto& arguments : cases) {
    support::RunResult run = run_program(PROGRAM_HTTP, arguments);
    EXPECT_EQ(run.exit_status, 5) << testing::PrintToString(arguments);
    EXPECT_EQ(run.err, usage) << testing::PrintToString(arguments);
    EXPECT_EQ(run.out, "") << testing::PrintToString(arguments);
  }
}

TEST(HttpCommandLine, VerReportsOurSocketLayer) {
  // The first element names its type so that the compiler can deduce the list's element type; the
  // second converts to it.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"ver"}, {"VER", "extra", "words"}}) {
    support::RunResult run = run_program(PROGRAM_HTTP, arguments);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // It has to be an ASSERT: once it holds, the output is long enough for the size() - 2 below.
    ASSERT_EQ(run.out.rfind(
                  "Winsock version 1.1 (1.1)\nDescription: POSIX sockets, IPv4 and TCP only (", 0),
              0u)
        << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 2), ")\n");
  }
}

struct RefusalCase {
  std::vector<std::string> arguments;  // "{dir}" is replaced by the test's folder
  // Goes through the same replacement as the arguments, since messages repeat the path.
  std::string err;
};

TEST(HttpCommandLine, BadInputIsRefusedWithStatus5) {
  support::TempDir dir;
  support::write_file(dir.file("request.txt"), "GET / HTTP/1.0\r\n\r\n");
  // One character over the limit of 63.
  const std::string host64(64, 'h');
  // This path and the next are shorter than the buffers named in the messages, 1001 against 1024
  // and 421 against 512. They are refused because the rest of the request has to fit as well.
  const std::string long_path = "/" + std::string(1000, 'p');
  const std::string head_path = "/" + std::string(420, 'p');
  // The expected text is the refusal alone, with no "Fetching" line before it. The last case
  // passes a folder as the request file: it can be opened, but reading it fails, which gives a
  // different message from a missing file.
  const std::vector<RefusalCase> cases = {
      {{"get", "http://" + host64 + "/x"}, "Host name longer than 63 characters: " + host64 + "\n"},
      {{"do", host64 + ":80", "{dir}/request.txt"},
       "Host name longer than 63 characters: " + host64 + "\n"},
      {{"get", "http://127.0.0.1:1" + long_path},
       "URL too long: the request would not fit its 1024-byte buffer.\n"},
      {{"head", "http://127.0.0.1:1" + head_path},
       "URL too long: the request would not fit its 512-byte buffer.\n"},
      {{"bresume", "http://127.0.0.1:1/x"},
       "bresume needs a file: standard output cannot be resumed.\n"},
      {{"bresume", "http://127.0.0.1:1/x", "{dir}/missing"},
       "Couldn't open {dir}/missing for output.\n"},
      {{"bget", "http://127.0.0.1:1/x", "{dir}/no/such/file"},
       "Couldn't open {dir}/no/such/file for output.\n"},
      {{"do", "http://127.0.0.1:1/", "{dir}/missing"}, "Couldn't open {dir}/missing for input.\n"},
      {{"do", "http://127.0.0.1:1/", "{dir}"}, "Error reading request file.\n"},
  };
  // Replaces one mark at a time until none is left, so {dir}/missing becomes the test folder's
  // path followed by /missing. The 5 is the length of the mark.
  auto expand = [&](std::string text) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
      text.replace(at, 5, dir.path());
    return text;
  };
  for (const RefusalCase& c : cases) {
    std::vector<std::string> arguments;
    for (const auto& word : c.arguments) arguments.push_back(expand(word));
    support::RunResult run = run_program(PROGRAM_HTTP, arguments);
    EXPECT_EQ(run.exit_status, 5) << arguments[0];
    EXPECT_EQ(run.err, expand(c.err)) << arguments[0];
    EXPECT_EQ(run.out, "") << arguments[0];
  }
}

TEST(HttpCommandLine, ConnectFailureReportsErrnoAndKeepsTheFile) {
  // The port must have no listener, so that the connection is refused; 111 in the expected text is
  // ECONNREFUSED on Linux.
  int port = http_test::free_port();
  support::TempDir dir;
  const std::string file = dir.file("f");
  for (const char* command : {"get", "aget", "bget", "head"}) {
    // Written anew for each command, so that one command's damage cannot be blamed on the next.
    // For bget this matters most: the refusal test shows it opening its output before any
    // "Fetching" line, so that opening must not empty the file.
    support::write_file(file, "old bytes");
    support::RunResult run =
        run_program(PROGRAM_HTTP, {command, "127.0.0.1:" + std::to_string(port) + "/x", file});
    EXPECT_EQ(run.exit_status, 5) << command;
    // head announces itself in different words; the rest of the line is common to all four
    // commands.
    std::string fetching = std::string(command) == "head" ? "Fetching header for" : "Fetching";
    EXPECT_EQ(run.err, fetching + " /x from site 127.0.0.1:" + std::to_string(port) +
                           " [127.0.0.1].\nWinsock error during connect(): 111\n");
    EXPECT_EQ(support::read_file(file), "old bytes") << command;
  }
}

}  // namespace
