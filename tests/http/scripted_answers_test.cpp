// HTTP against a scripted server: exact request bytes, and whole output, messages and
// files for each kind of answer.
#include <gtest/gtest.h>

#include <optional>

#include "tests/http/scripted_server.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using http_test::read_request;
using http_test::reset_connection;
using http_test::ScriptStep;
using http_test::send_bytes;
using http_test::wait_for_file;

// Part of the exact bytes expected in every GET and HEAD request; a changed agent string in the
// program fails nearly all cases here.
const std::string agent = "User-Agent: Mozilla/4.0 (compatible; MSIE 5.0; Windows 98)\r\n";

// The Host line carries the name as typed but no port, although the addresses in the cases have
// one.
std::string get(const std::string& path, const std::string& host = "127.0.0.1") {
  return "GET " + path + " HTTP/1.0\r\nHost: " + host + "\r\n" + agent + "\r\n";
}
// The range is open-ended: with 3 bytes already in the file the line reads "Range: bytes=3-",
// which asks for everything from the fourth byte on.
std::string get_range(const std::string& path, long from) {
  return "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + agent +
         "Range: bytes=" + std::to_string(from) + "-\r\n\r\n";
}
// The port stays a placeholder because the case tables are built before a server exists;
// run_case() fills it in through expand().
std::string fetching(const std::string& path) {
  return "Fetching " + path + " from site 127.0.0.1:{port} [127.0.0.1].\n";
}
std::string success(std::size_t bytes) {
  return "\nSuccess!  Retrieved " + std::to_string(bytes) + " bytes.\n";
}
const std::string headers_start = "\nRetrieving headers:\n";

// One run of the program and all that must be true after it. The tables fill the members by
// position, so a new member belongs at the end, or every table entry shifts. Entries that stop
// early take the defaults: no file before, no file after, no request file, exit status 0.
struct AnswerCase {
  std::string name;
  std::vector<std::string>
      arguments;  // "{url}" is http://127.0.0.1:<port>, "{file}" the output file
  std::vector<ScriptStep> script;
  std::string out;  // "{port}" and "{file}" are replaced
  std::string err;
  std::optional<std::string> file_before;  // an existing output file (bresume)
  // An absent value is a check of its own: the output file must not exist. A present value of zero
  // bytes instead demands a file that exists and is empty.
  std::optional<std::string> file_after;   // the output file's bytes afterwards
  std::string request_file;                // for do
  int status = 0;                          // the exit status
};

std::string expand(std::string text, int port, const std::string& file) {
  auto replace = [&](const std::string& mark, const std::string& value) {
    for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += value.size())
      text.replace(at, mark.size(), value);
  };
  replace("{url}", "http://127.0.0.1:" + std::to_string(port));
  replace("{port}", std::to_string(port));
  replace("{file}", file);
  return text;
}

// Prepares the files, starts a server for this one script, runs the program against it and
// compares request, exit status, both outputs and the file. The checks are EXPECTs, so one
// mismatch does not hide the others.
void run_case(const AnswerCase& c, const support::TempDir& dir) {
  SCOPED_TRACE(c.name);
  const std::string file = dir.file("out.bin");
  // The cases of a test share one directory. Without the removal, a file left by the previous case
  // would break the "must not exist" check and could satisfy a wait_for_file step too early.
  std::remove(file.c_str());
  if (c.file_before) support::write_file(file, *c.file_before);
  if (!c.request_file.empty()) support::write_file(dir.file("request.bin"), c.request_file);
  // The script's read_request step serves twice: its length tells the server how much to read, and
  // its bytes are what the request must equal. Each script has one such step; with several, the
  // last would count.
  std::string expected_request;
  for (const ScriptStep& step : c.script)
    if (step.kind == ScriptStep::Kind::read_request) expected_request = step.bytes;

  // The constructor returns with the port already bound and listening, so the port can go into the
  // arguments and the program can connect at once.
  http_test::ScriptedServer server(c.script);
  std::vector<std::string> arguments;
  for (const auto& word : c.arguments) arguments.push_back(expand(word, server.port(), file));
  support::RunOptions options;
  // The cases name request.bin without a directory, so the program has to start in the directory
  // where it was written.
  options.directory = dir.path();
  options.timeout_seconds = 30;
  support::RunResult run = support::run_program(PROGRAM_HTTP, arguments, options);
  // request() waits for the server's thread to finish the script, so the bytes are complete and no
  // longer changing when they are compared.
  EXPECT_EQ(server.request(), expected_request);
  EXPECT_EQ(run.exit_status, c.status);
  EXPECT_EQ(run.out, expand(c.out, server.port(), file));
  EXPECT_EQ(run.err, expand(c.err, server.port(), file));
  if (c.file_after)
    EXPECT_EQ(support::read_file(file), *c.file_after);
  else
    EXPECT_FALSE(support::exists(file));
}

// The cases for get, aget, head and do, which pass on the answer with its headers. The path is
// needed as a real value because wait_for_file steps run inside the server and do not go through
// expand(); it must be the same out.bin that run_case() uses.
std::vector<AnswerCase> whole_response_cases(const std::string& file) {
  const std::string hello = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello";
  // Sizes for the progress messages: the status line and blank line take 19 bytes and "first "
  // takes 6, so the first chunk ends at 25 and "second" brings the total to 31.
  const std::string part1 = "HTTP/1.0 200 OK\r\n\r\nfirst ", part2 = "second";
  const std::string crlf_answer = "HTTP/1.0 200 OK\r\n\r\na\r\nb\nc";
  // Each line feed gains a carriage return, even one that already has it, so "\r\n" turns into
  // "\r\r\n". The four line feeds make 25 received bytes into 29 written ones; the messages report
  // the 25 received.
  const std::string crlf_text = "HTTP/1.0 200 OK\r\r\n\r\r\na\r\r\nb\r\nc";
  const std::string head_answer = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n";
  // The length is given because the string would otherwise end at the embedded zero byte. 19 takes
  // in the 18 characters written here and the literal's own closing zero, so the program must
  // carry both zeros through to the server.
  const std::string raw_request = std::string("PING\r\nnot http\x01\x02\0\n", 19);
  // Longer than the 16384 bytes the program sends, so the cut can be seen. The letter at every
  // seventh position depends on that position, which makes a shifted or repeated piece differ from
  // the expected start.
  std::string big_request(20000, 'r');
  for (std::size_t i = 0; i < big_request.size(); i += 7)
    big_request[i] = static_cast<char>('a' + i % 26);
  // Byte counts include the headers: hello is 38 + 5 = 43 bytes. Progress appears when the output
  // is a file, and for head and do also on standard output. In the two-chunk file case the server
  // holds "second" back until the file has 25 bytes; otherwise both parts could arrive in one read
  // and give one progress message instead of two. Answers that are refused before any output (an
  // error status, no status line, an unfinished header block) must leave "old bytes" in place,
  // while a short body replaces it with the 43 bytes that came and still exits with 1.
  return {
      {"GET in capitals, scheme in capitals, no path",
       {"GET", "HTTP://127.0.0.1:{port}"},
       {read_request(get("/")), send_bytes(hello)},
       hello,
       fetching("/") + success(hello.size())},
      {"get without scheme, to stdout, no progress",
       {"get", "127.0.0.1:{port}/a?b=c"},
       {read_request(get("/a?b=c")), send_bytes(part1), send_bytes(part2)},
       part1 + part2,
       fetching("/a?b=c") + success(part1.size() + part2.size())},
      {"get by host name",
       {"get", "localhost:{port}/n"},
       {read_request(get("/n", "localhost")), send_bytes(hello)},
       hello,
       "Fetching /n from site localhost:{port} [127.0.0.1].\n" + success(hello.size())},
      {"get to a file shows progress per chunk",
       {"get", "{url}/f", "{file}"},
       {read_request(get("/f")), send_bytes(part1), wait_for_file(file, part1.size()),
        send_bytes(part2)},
       "",
       fetching("/f") + "Retrieved 25 bytes\rRetrieved 31 bytes\r" + success(31),
       std::nullopt,
       part1 + part2},
      {"aget to stdout writes CR CR LF",
       {"aget", "{url}/t"},
       {read_request(get("/t")), send_bytes(crlf_answer)},
       crlf_text,
       fetching("/t") + success(crlf_answer.size())},
      {"aget to a file",
       {"aget", "{url}/t", "{file}"},
       {read_request(get("/t")), send_bytes(crlf_answer)},
       "",
       fetching("/t") + "Retrieved " + std::to_string(crlf_answer.size()) + " bytes\r" +
           success(crlf_answer.size()),
       std::nullopt,
       crlf_text},
      {"head to stdout shows progress",
       {"head", "{url}/h"},
       {read_request("HEAD /h HTTP/1.0\r\nHost: 127.0.0.1\r\n" + agent + "\r\n"),
        send_bytes(head_answer)},
       head_answer,
       "Fetching header for /h from site 127.0.0.1:{port} [127.0.0.1].\nRetrieved 38 bytes\r" +
           success(38)},
      {"do sends the request file unchanged",
       {"do", "{url}/ignored", "request.bin"},
       {read_request(raw_request), send_bytes("PONG")},
       "PONG",
       "Sending request to site 127.0.0.1:{port} [127.0.0.1].\nRetrieved 4 bytes\r" + success(4),
       std::nullopt,
       std::nullopt,
       raw_request},
      {"do sends at most 16384 bytes, answer to a file",
       {"do", "{url}", "request.bin", "{file}"},
       {read_request(big_request.substr(0, 16384)), send_bytes("OK")},
       "",
       "Sending request to site 127.0.0.1:{port} [127.0.0.1].\nRetrieved 2 bytes\r" + success(2),
       std::nullopt,
       "OK",
       big_request},
      // A failed request never empties the file it would have written.
      {"get of a 404 keeps the file",
       {"get", "{url}/gone", "{file}"},
       {read_request(get("/gone")), send_bytes("HTTP/1.0 404 Not Found\r\n\r\ngone")},
       "",
       fetching("/gone") + "Server answered with status 404.  Aborting.\n",
       "old bytes",
       "old bytes",
       "",
       1},
      {"get of no answer keeps the file",
       {"get", "{url}/none", "{file}"},
       {read_request(get("/none"))},
       "",
       fetching("/none") + "Warning: Server sent no data bytes.\n",
       "old bytes",
       "old bytes",
       "",
       1},
      {"get of a short body keeps what came",
       {"get", "{url}/short", "{file}"},
       {read_request(get("/short")),
        send_bytes("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabcd")},
       "",
       fetching("/short") +
           "Retrieved 43 bytes\r\nError: the server closed the connection after 4 of 10 bytes.\n",
       "old bytes",
       "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabcd",
       "",
       1},
      {"get closed inside the headers",
       {"get", "{url}/cut", "{file}"},
       {read_request(get("/cut")), send_bytes("HTTP/1.0 200 OK\r\nContent-Le")},
       "",
       fetching("/cut") + "Warning: Server sent no data bytes.\n",
       "old bytes",
       "old bytes",
       "",
       1},
      {"get of a non-HTTP answer",
       {"get", "{url}/odd"},
       {read_request(get("/odd")), send_bytes("PONG\n")},
       "",
       fetching("/odd") + "Server sent no HTTP status line.  Aborting.\n",
       std::nullopt,
       std::nullopt,
       "",
       1},
      {"head of a 500",
       {"head", "{url}/h", "{file}"},
       {read_request("HEAD /h HTTP/1.0\r\nHost: 127.0.0.1\r\n" + agent + "\r\n"),
        send_bytes("HTTP/1.0 500 Oops\r\n\r\n")},
       "",
       "Fetching header for /h from site 127.0.0.1:{port} [127.0.0.1].\nServer "
       "answered with status 500.  Aborting.\n",
       std::nullopt,
       std::nullopt,
       "",
       1},
      {"do of an HTTP error",
       {"do", "{url}", "request.bin", "{file}"},
       {read_request("PING\n"), send_bytes("HTTP/1.1 503 Busy\r\n\r\n")},
       "",
       "Sending request to site 127.0.0.1:{port} [127.0.0.1].\nServer answered "
       "with status 503.  Aborting.\n",
       "old bytes",
       "old bytes",
       "PING\n",
       1},
  };
}

// The cases for bget and bresume, which show the headers on the error output and write only the
// body. As in whole_response_cases(), the path serves the wait_for_file steps.
std::vector<AnswerCase> header_reading_cases(const std::string& file) {
  // The two lines lie on either side of the limit: 8 + 248 = 256 characters pass whole, while 10 +
  // 290 = 300 are cut to the first 256 and announced by the message in cut.
  const std::string line256 = "X-Long: " + std::string(248, 'a');
  const std::string line300 = "X-Longer: " + std::string(290, 'b');
  const std::string cut = "Error: Server sent line longer than 256 characters!  Ignoring extra.\n";
  // Used with a body of six bytes, so the progress reads 6/3 and 200%.
  const std::string ok_length3 = "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\n";
  std::string many_lines = "HTTP/1.0 200 OK\r\n", many_shown = "[HTTP/1.0 200 OK]\n";
  // The status line counts towards the limit of 200, so 199 numbered lines are shown before the
  // program stops. The server sends 1999 of them, about 17000 bytes in all, which stays well below
  // the 65536-byte limit and makes sure that the line limit is the one reached.
  for (int i = 1; i < 200; ++i) many_shown += "[X: " + std::to_string(i) + "]\n";
  for (int i = 1; i < 2000; ++i) many_lines += "X: " + std::to_string(i) + "\r\n";
  // Body bytes that arrive together with the headers produce no progress message; later chunks do.
  // Cases that expect progress therefore send one body byte with the headers, wait until it is in
  // the file and then send the rest. The reset case waits too, because a reset may discard data
  // the program has not read yet; 104 is Linux's number for a connection reset by the peer. For
  // bresume the wait counts the old bytes: "abc" plus "d" makes 4, while the progress shows 3/3
  // for this transfer alone. Each refused resume must leave "abc" untouched.
  std::vector<AnswerCase> cases = {
      {"LF-only headers",
       {"bget", "{url}/lf"},
       {read_request(get("/lf")), send_bytes("HTTP/1.0 200 OK\nContent-Length: 5\nX: y\n\nhello")},
       "hello",
       fetching("/lf") + headers_start + "[HTTP/1.0 200 OK]\n[Content-Length: 5]\n[X: y]\n" +
           success(5)},
      {"header lines of 256 and 300 characters",
       {"bget", "{url}/long"},
       {read_request(get("/long")),
        send_bytes("HTTP/1.0 200 OK\r\n" + line256 + "\r\n" + line300 + "\r\nX: z\r\n\r\nbody")},
       "body",
       fetching("/long") + headers_start + "[HTTP/1.0 200 OK]\n[" + line256 + "]\n" + cut + "[" +
           line300.substr(0, 256) + "]\n[X: z]\n" + success(4)},
      {"a 600000-character line over several chunks",
       {"bget", "{url}/junk"},
       {read_request(get("/junk")), send_bytes(std::string(600000, 'j') + "\n\nrest")},
       "",
       fetching("/junk") + headers_start + cut +
           "Error: Server sent more than 65536 bytes of headers.  Aborting.\n",
       std::nullopt,
       std::nullopt,
       "",
       1},
      {"too many header lines",
       {"bget", "{url}/many", "{file}"},
       {read_request(get("/many")), send_bytes(many_lines)},
       "",
       fetching("/many") + headers_start + many_shown +
           "Error: Server sent more than 200 header lines.  Aborting.\n",
       "old bytes",
       "old bytes",
       "",
       1},
      {"body shorter than Content-Length keeps what came",
       {"bget", "{url}/short", "{file}"},
       {read_request(get("/short")),
        send_bytes("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabcd")},
       "",
       fetching("/short") + headers_start + "[HTTP/1.0 200 OK]\n[Content-Length: 10]\n" +
           "\nError: the server closed the connection after 4 of 10 bytes.\n",
       "old bytes",
       "abcd",
       "",
       1},
      {"no status line",
       {"bget", "{url}/nostatus", "{file}"},
       {read_request(get("/nostatus")), send_bytes("X: y\r\n\r\nbody")},
       "",
       fetching("/nostatus") + headers_start +
           "[X: y]\nServer sent no HTTP status line.  Aborting.\n",
       "old bytes",
       "old bytes",
       "",
       1},
      {"body longer than Content-Length",
       {"bget", "{url}/more", "{file}"},
       {read_request(get("/more")), send_bytes(ok_length3 + "a"), wait_for_file(file, 1),
        send_bytes("bcdef")},
       "",
       fetching("/more") + headers_start +
           "[HTTP/1.0 200 OK]\n[Content-Length: 3]\nRetrieved 6/3 bytes "
           "(200%)\r" +
           "\nWarning: Server sent more bytes than indicated by "
           "Content-Length: header.\n"
           "Trim off the extra bytes with a hex editor.\n" +
           success(6),
       std::nullopt,
       "abcdef"},
      // A part of the file where the whole was asked for is no success.
      {"206 without Range",
       {"bget", "{url}/part", "{file}"},
       {read_request(get("/part")),
        send_bytes("HTTP/1.1 206 Partial Content\r\nContent-Length: 2\r\n\r\nxy")},
       "",
       fetching("/part") + headers_start +
           "[HTTP/1.1 206 Partial Content]\n"
           "Server sent part of the file where the whole was asked for.  Aborting.\n",
       std::nullopt,
       std::nullopt,
       "",
       1},
      {"404 leaves an existing file alone",
       {"bget", "{url}/none", "{file}"},
       {read_request(get("/none")),
        send_bytes("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found")},
       "",
       fetching("/none") + headers_start + "[HTTP/1.1 404 Not Found]\nAborting.\n",
       "old bytes",
       "old bytes",
       "",
       1},
      {"404 creates no file",
       {"bget", "{url}/none", "{file}"},
       {read_request(get("/none")), send_bytes("HTTP/1.1 404 Not Found\r\n\r\n")},
       "",
       fetching("/none") + headers_start + "[HTTP/1.1 404 Not Found]\nAborting.\n",
       std::nullopt,
       std::nullopt,
       "",
       1},
      {"close before the end of the headers",
       {"bget", "{url}/cut", "{file}"},
       {read_request(get("/cut")), send_bytes("HTTP/1.0 200 OK\r\nContent-Le")},
       "",
       fetching("/cut") + headers_start +
           "[HTTP/1.0 200 OK]\nWarning: Server sent no data bytes.\n",
       "old bytes",
       "old bytes",
       "",
       1},
      {"close right after the headers",
       {"bget", "{url}/empty", "{file}"},
       {read_request(get("/empty")), send_bytes("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n")},
       "",
       fetching("/empty") + headers_start + "[HTTP/1.0 200 OK]\n[Content-Length: 0]\n" + success(0),
       std::nullopt,
       ""},
      {"reset in the middle of the body",
       {"bget", "{url}/reset", "{file}"},
       {read_request(get("/reset")),
        send_bytes("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabcd"), wait_for_file(file, 4),
        reset_connection()},
       "",
       fetching("/reset") + headers_start + "[HTTP/1.0 200 OK]\n[Content-Length: 10]\n" +
           "\nError during read: 104\n4 bytes transferred",
       std::nullopt,
       "abcd",
       "",
       1},
      {"reset before any answer",
       {"bget", "{url}/early"},
       {read_request(get("/early")), reset_connection()},
       "",
       fetching("/early") + headers_start + "Error -1 while retrieving headers.\n" +
           "\nError during read: 104\n0 bytes transferred",
       std::nullopt,
       std::nullopt,
       "",
       1},
      {"bresume appends the rest",
       {"bresume", "{url}/r", "{file}"},
       {read_request(get_range("/r", 3)),
        send_bytes("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes "
                   "3-5/6\r\nContent-Length: 3\r\n\r\nd"),
        wait_for_file(file, 4), send_bytes("ef")},
       "Resuming transfer to {file} at position 3.\n",
       fetching("/r") + headers_start +
           "[HTTP/1.1 206 Partial Content]\n[Content-Range: bytes "
           "3-5/6]\n[Content-Length: 3]\n" +
           "Retrieved 3/3 bytes (100%)\r" + success(3),
       "abc",
       "abcdef"},
      {"bresume of an empty file asks from 0",
       {"bresume", "{url}/r0", "{file}"},
       {read_request(get_range("/r0", 0)),
        send_bytes("HTTP/1.1 206\ncontent-range: BYTES 0-2/3\n\nall")},
       "Resuming transfer to {file} at position 0.\n",
       fetching("/r0") + headers_start + "[HTTP/1.1 206]\n[content-range: BYTES 0-2/3]\n" +
           success(3),
       "",
       "all"},
      {"bresume against 200 leaves the file",
       {"bresume", "{url}/r200", "{file}"},
       {read_request(get_range("/r200", 3)),
        send_bytes("HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nabcdef")},
       "Resuming transfer to {file} at position 3.\n",
       fetching("/r200") + headers_start +
           "[HTTP/1.0 200 OK]\nServer does not honor byteranges.  Aborting.\n",
       "abc",
       "abc",
       "",
       1},
      {"bresume at another position leaves the file",
       {"bresume", "{url}/r", "{file}"},
       {read_request(get_range("/r", 3)),
        send_bytes("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes "
                   "0-5/6\r\n\r\nabcdef")},
       "Resuming transfer to {file} at position 3.\n",
       fetching("/r") + headers_start +
           "[HTTP/1.1 206 Partial Content]\n[Content-Range: bytes 0-5/6]\n" +
           "Server resumed at byte 0, not at 3.  Aborting.\n",
       "abc",
       "abc",
       "",
       1},
      {"bresume without Content-Range leaves the file",
       {"bresume", "{url}/r", "{file}"},
       {read_request(get_range("/r", 3)), send_bytes("HTTP/1.1 206 Partial Content\r\n\r\ndef")},
       "Resuming transfer to {file} at position 3.\n",
       fetching("/r") + headers_start + "[HTTP/1.1 206 Partial Content]\n" +
           "Server sent no Content-Range: header.  Aborting.\n",
       "abc",
       "abc",
       "",
       1},
  };
  // The same length whatever blanks follow the colon.
  for (std::string blanks : {"", " ", "\t", " \t  "}) {
    // The header is echoed with its blanks as they were sent, so the same string is used in the
    // answer and in the expected message.
    const std::string line = "Content-Length:" + blanks + "4";
    // "a" comes with the headers and "bcd" after the wait, so a progress message must appear. Its
    // "4/4 bytes (100%)" shows that the length was read as 4 with these blanks; a length that was
    // missed would change the message.
    cases.push_back(
        {"Content-Length with blanks '" + blanks + "'",
         {"bget", "{url}/cl", "{file}"},
         {read_request(get("/cl")), send_bytes("HTTP/1.0 200 OK\r\n" + line + "\r\n\r\na"),
          wait_for_file(file, 1), send_bytes("bcd")},
         "",
         fetching("/cl") + headers_start + "[HTTP/1.0 200 OK]\n[" + line + "]\n" +
             "Retrieved 4/4 bytes (100%)\r" + success(4),
         std::nullopt,
         "abcd"});
  }
  return cases;
}

TEST(HttpScriptedServer, WholeResponseCommands) {
  support::TempDir dir;
  // The path passed here must name the file that run_case() derives from the same directory, or
  // the wait steps would watch a file the program does not write and run into their time limit.
  for (const AnswerCase& c : whole_response_cases(dir.file("out.bin"))) run_case(c, dir);
}

TEST(HttpScriptedServer, HeaderReadingCommands) {
  support::TempDir dir;
  for (const AnswerCase& c : header_reading_cases(dir.file("out.bin"))) run_case(c, dir);
}

// Writing to a full device fails at once (the output is unbuffered): the
// transfer ends with its write message, no closing message, and status 1. The
// body bytes that came with the headers have a message of their own, without
// the leading line end.
TEST(HttpScriptedServer, WriteFailuresEndTheTransfer) {
  // The device is passed as the output name in place of "{file}", so out.bin is not created, and
  // the absent file_after value in each case checks just that.
  const std::string full = "/dev/full";
  if (!support::exists(full)) GTEST_SKIP() << "no " << full;
  const std::string answer = "HTTP/1.0 200 OK\r\n\r\nabc";
  // Used where the failure happens while a chunk is being written. The two cases whose body comes
  // with the headers spell out the message without this leading line end.
  const std::string chunk_failed = "\nError writing to file.\n";
  // In the bresume case the device reports a size of zero, so the program asks for the range from
  // 0 and the answer has to start at byte 0 to be accepted; only then is the write reached.
  const std::vector<AnswerCase> cases = {
      {"get",
       {"get", "{url}/g", full},
       {read_request(get("/g")), send_bytes(answer)},
       "",
       fetching("/g") + chunk_failed,
       std::nullopt,
       std::nullopt,
       "",
       1},
      {"aget",
       {"aget", "{url}/a", full},
       {read_request(get("/a")), send_bytes(answer)},
       "",
       fetching("/a") + chunk_failed,
       std::nullopt,
       std::nullopt,
       "",
       1},
      {"bget, body with the headers",
       {"bget", "{url}/b", full},
       {read_request(get("/b")), send_bytes(answer)},
       "",
       fetching("/b") + headers_start + "[HTTP/1.0 200 OK]\nError writing to file.\n",
       std::nullopt,
       std::nullopt,
       "",
       1},
      {"bresume, body with the headers",
       {"bresume", "{url}/r", full},
       {read_request(get_range("/r", 0)),
        send_bytes("HTTP/1.0 206 Partial\r\nContent-Range: bytes 0-2/3\r\n\r\nabc")},
       "Resuming transfer to /dev/full at position 0.\n",
       fetching("/r") + headers_start +
           "[HTTP/1.0 206 Partial]\n[Content-Range: bytes 0-2/3]\nError "
           "writing to file.\n",
       std::nullopt,
       std::nullopt,
       "",
       1},
      {"head",
       {"head", "{url}/h", full},
       {read_request("HEAD /h HTTP/1.0\r\nHost: 127.0.0.1\r\n" + agent + "\r\n"),
        send_bytes(answer)},
       "",
       "Fetching header for /h from site 127.0.0.1:{port} [127.0.0.1].\n" + chunk_failed,
       std::nullopt,
       std::nullopt,
       "",
       1},
      {"do",
       {"do", "{url}", "request.bin", full},
       {read_request("PING\n"), send_bytes(answer)},
       "",
       "Sending request to site 127.0.0.1:{port} [127.0.0.1].\n" + chunk_failed,
       std::nullopt,
       std::nullopt,
       "PING\n",
       1},
  };
  support::TempDir dir;
  for (const AnswerCase& c : cases) run_case(c, dir);
}

}  // namespace

namespace {

// Answers made of header-like pieces and random bytes: get passes them on whole, bget
// writes a tail of them; neither may crash or overrun (the suite runs under ASan).
std::string random_answer(unsigned seed) {
  // The pieces aim at parser limits: a 300-character run exceeds the 256-character line limit, the
  // format directives would do harm if header text were used as a format string, and the zero
  // bytes would cut short anything handled as a C string. They are built with a count because a
  // literal would end at its first zero.
  const std::vector<std::string> pieces = {
      "HTTP/1.0 200 OK",     "HTTP/1.1 206 x", "Content-Length:",   " 12", "\r", "\n", "\r\n\r\n",
      std::string(300, 'L'), "%s%n%d",         std::string(3, '\0')};
  // The sequence depends on the seed alone, so an answer that fails can be produced again.
  // Unsigned arithmetic wraps by definition.
  std::uint32_t state = seed * 2654435761u + 1;
  // Steps the generator and returns the state without its low 8 bits. In a generator that wraps at
  // a power of two the low bits repeat after a few steps, and the callers below take small
  // remainders that would show it.
  auto next = [&] { return state = state * 1103515245u + 12345u, state >> 8; };
  // A valid status line comes first, so the answers get past the status check and reach the header
  // and body handling.
  std::string answer = "HTTP/1.0 200 OK\n";
  // Between 0 and 59 pieces follow, the count being drawn once. About one in three is a single
  // random byte, the others come from the list.
  for (std::size_t count = next() % 60; count > 0; --count) {
    if (next() % 3 == 0)
      answer += static_cast<char>(next() & 0xFF);
    else
      answer += pieces[next() % pieces.size()];
  }
  return answer;
}

TEST(HttpScriptedServer, ArbitraryAnswersAreHandledSafely) {
  support::TempDir dir;
  for (unsigned seed = 1; seed <= 25; ++seed) {
    // Puts the seed into each failure message, which is all that is needed to rebuild the answer.
    SCOPED_TRACE(seed);
    const std::string answer = random_answer(seed);
    for (const char* command : {"get", "bget"}) {
      // A server accepts a single connection, so each command gets its own, with the same answer.
      http_test::ScriptedServer server({read_request(get("/")), send_bytes(answer)});
      support::RunResult run = support::run_program(
          PROGRAM_HTTP, {command, "127.0.0.1:" + std::to_string(server.port())});
      // Both values are accepted because a random answer may or may not contain a complete header
      // block or a matching length; any other status fails.
      EXPECT_TRUE(run.exit_status == 0 || run.exit_status == 1) << run.exit_status;
      if (std::string(command) == "get") {
        // Passed on whole, or nothing when the header block never ends.
        EXPECT_TRUE(run.out == answer || (run.exit_status == 1 && run.out.empty()));
      } else {
        // Checked before the next line, which subtracts the two sizes: a longer output would wrap
        // the unsigned difference around.
        EXPECT_LE(run.out.size(), answer.size());
        // The body is the end of the answer, so whatever bget writes must equal the answer's last
        // bytes. Empty output passes, since the substring then starts at the very end.
        EXPECT_EQ(answer.substr(answer.size() - run.out.size()), run.out);
      }
    }
  }
}

}  // namespace
