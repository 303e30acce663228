// HTTP against real servers on 127.0.0.1: Python's http.server (answers Range requests
// with 200) and nginx (honours Range). Header values that change from run to run (dates,
// server version, entity tag) and the per-chunk progress pieces are masked before the
// whole outputs are compared; the scripted-server tests check those exactly.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "tests/http/scripted_server.h"
#include "tests/http/server_process.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using http_test::ServerProcess;

// Drops every "Retrieved ...\r" progress piece and turns the values of the Date, Server,
// Last-Modified and ETag headers (shown as "[Name: value]" or sent as "Name: value\r\n") into "*".
std::string mask(const std::string& text) {
  std::string result;
  for (std::size_t at = 0; at < text.size();) {
    // The piece is dropped only when a carriage return ends it. The closing "Retrieved 3000
    // bytes." line meets a line feed first, so it falls through and is copied, and its byte count
    // is still compared.
    if (text.compare(at, 10, "Retrieved ") == 0) {
      std::size_t end = text.find_first_of("\r\n", at);
      if (end != std::string::npos && text[end] == '\r') {
        at = end + 1;
        continue;
      }
    }
    // A header name counts only at the start of the text, after a line feed (headers as sent) or
    // after "[" (headers as shown). The same word in the middle of a line is left as it is.
    bool line_start = at == 0 || text[at - 1] == '\n' || text[at - 1] == '[';
    bool masked = false;
    for (const std::string name : {"Date: ", "Server: ", "Last-Modified: ", "ETag: "}) {
      if (!line_start || text.compare(at, name.size(), name) != 0) continue;
      result += name + "*";
      // The jump stops on the closing "]" or line end without consuming it, so "[Date: Mon]"
      // becomes "[Date: *]" and the line structure is still compared. When neither follows, npos
      // is cut down to the text's size and the loop ends.
      at = std::min(text.find_first_of("]\r\n", at), text.size());
      masked = true;
      break;
    }
    if (!masked) result += text[at++];
  }
  return result;
}

// Neighbouring bytes differ by 7, and i / 256 shifts every block of 256 by one more: byte 0 is 0,
// byte 1 is 7, byte 256 is 1793 & 0xFF = 1. A block written 256 bytes too early or too late
// therefore does not match. All byte values occur, including zero and both line end characters, so
// a text conversion would show as well.
std::string sample_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

support::RunResult run(const std::vector<std::string>& arguments) {
  support::RunOptions options;
  options.timeout_seconds = 60;
  return support::run_program(PROGRAM_HTTP, arguments, options);
}

std::string fetching(const std::string& path, int port) {
  return "Fetching " + path + " from site 127.0.0.1:" + std::to_string(port) + " [127.0.0.1].\n";
}
// The leading line end moves the terminal past the progress pieces, which end in a bare carriage
// return.
std::string success(std::size_t bytes) {
  return "\nSuccess!  Retrieved " + std::to_string(bytes) + " bytes.\n";
}

TEST(HttpRealServers, PythonHttpServerIgnoresRange) {
  std::string python = http_test::find_in_path("python3");
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  support::TempDir dir;
  const std::string data = sample_bytes(3000);
  ::mkdir(dir.file("www").c_str(), 0755);
  // Only www is served; the log and the downloaded copies lie beside it in the same temporary
  // directory.
  support::write_file(dir.file("www/data.bin"), data);
  int port = http_test::free_port();
  ServerProcess server(python,
                       {"-m", "http.server", "--bind", "127.0.0.1", "--directory", dir.file("www"),
                        std::to_string(port)},
                       port, dir.file("server.log"));
  // The program may run only once the server accepts connections; if it does not, the log goes
  // into the failure message.
  ASSERT_TRUE(server.ready()) << support::read_file(dir.file("server.log"));
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/data.bin";
  // The order is the one in which this server sends its headers. It is part of the comparison,
  // since mask() changes values but not positions.
  const std::string headers =
      "[HTTP/1.0 200 OK]\n[Server: *]\n[Date: *]\n[Content-type: application/octet-stream]\n"
      "[Content-Length: 3000]\n[Last-Modified: *]\n";

  support::RunResult fetched = run({"bget", url, dir.file("copy.bin")});
  EXPECT_EQ(fetched.exit_status, 0);
  EXPECT_EQ(fetched.out, "");
  EXPECT_EQ(mask(fetched.err),
            fetching("/data.bin", port) + "\nRetrieving headers:\n" + headers + success(3000));
  EXPECT_EQ(support::read_file(dir.file("copy.bin")), data);

  // Without a file name, get writes the raw answer, headers and body, to standard output. Masking
  // that whole output leaves the body intact: its neighbouring bytes differ by 7 or 8, which no
  // masked name does.
  support::RunResult whole = run({"get", url});
  EXPECT_EQ(whole.exit_status, 0);
  EXPECT_EQ(mask(whole.out),
            "HTTP/1.0 200 OK\r\nServer: *\r\nDate: *\r\nContent-type: application/octet-stream\r\n"
            "Content-Length: 3000\r\nLast-Modified: *\r\n\r\n" +
                data);

  // The server answers the Range request with 200 and the whole file. Appending that to the 1000
  // bytes present would corrupt them, so the program must stop after the status line and leave the
  // file as it was.
  support::write_file(dir.file("part.bin"), data.substr(0, 1000));
  support::RunResult resumed = run({"bresume", url, dir.file("part.bin")});
  EXPECT_EQ(resumed.exit_status, 1);
  EXPECT_EQ(resumed.out, "Resuming transfer to " + dir.file("part.bin") + " at position 1000.\n");
  EXPECT_EQ(mask(resumed.err), fetching("/data.bin", port) +
                                   "\nRetrieving headers:\n[HTTP/1.0 200 OK]\n" +
                                   "Server does not honor byteranges.  Aborting.\n");
  EXPECT_EQ(support::read_file(dir.file("part.bin")), data.substr(0, 1000));
}

TEST(HttpRealServers, NginxCompletesATruncatedDownload) {
  const std::string nginx = "/usr/sbin/nginx";
  if (!support::exists(nginx)) GTEST_SKIP() << "nginx is not installed";
  support::TempDir dir;
  const std::string data = sample_bytes(300000);
  ::mkdir(dir.file("www").c_str(), 0755);
  support::write_file(dir.file("www/data.bin"), data);
  int port = http_test::free_port();
  std::string config = http_test::write_nginx_config(dir.path(), port);
  ServerProcess server(nginx, {"-p", dir.path(), "-c", config, "-e", dir.file("error.log")}, port,
                       dir.file("server.log"));
  ASSERT_TRUE(server.ready()) << support::read_file(dir.file("server.log"))
                              << support::read_file(dir.file("error.log"));
  // This address has no scheme, unlike the one in the Python test, so both forms are run against a
  // real server.
  const std::string url = "127.0.0.1:" + std::to_string(port) + "/data.bin";

  support::RunResult fetched = run({"bget", url, dir.file("copy.bin")});
  EXPECT_EQ(fetched.exit_status, 0);
  EXPECT_EQ(
      mask(fetched.err),
      fetching("/data.bin", port) +
          "\nRetrieving headers:\n[HTTP/1.1 200 OK]\n[Server: *]\n[Date: *]\n"
          "[Content-Type: application/octet-stream]\n[Content-Length: 300000]\n[Last-Modified: *]\n"
          "[Connection: close]\n[ETag: *]\n[Accept-Ranges: bytes]\n" +
          success(300000));
  EXPECT_EQ(support::read_file(dir.file("copy.bin")), data);

  // The file holds bytes 0 to 123456, so the request starts at 123457 and the server owes 300000 -
  // 123457 = 176543 bytes. That number appears in Content-Length and in the success message, which
  // counts this transfer and not the finished file.
  support::write_file(dir.file("part.bin"), data.substr(0, 123457));
  support::RunResult resumed = run({"bresume", url, dir.file("part.bin")});
  EXPECT_EQ(resumed.exit_status, 0);
  EXPECT_EQ(resumed.out, "Resuming transfer to " + dir.file("part.bin") + " at position 123457.\n");
  EXPECT_EQ(
      mask(resumed.err),
      fetching("/data.bin", port) +
          "\nRetrieving headers:\n[HTTP/1.1 206 Partial Content]\n[Server: *]\n[Date: *]\n"
          "[Content-Type: application/octet-stream]\n[Content-Length: 176543]\n[Last-Modified: *]\n"
          "[Connection: close]\n[ETag: *]\n[Content-Range: bytes 123457-299999/300000]\n" +
          success(176543));
  EXPECT_EQ(support::read_file(dir.file("part.bin")), data);

  support::RunResult head = run({"head", url});
  EXPECT_EQ(head.exit_status, 0);
  const std::string head_answer =
      "HTTP/1.1 200 OK\r\nServer: *\r\nDate: *\r\nContent-Type: application/octet-stream\r\n"
      "Content-Length: 300000\r\nLast-Modified: *\r\nConnection: close\r\nETag: "
      "*\r\nAccept-Ranges: bytes\r\n\r\n";
  EXPECT_EQ(mask(head.out), head_answer);
  // The count covers the header bytes as received, before masking. It is taken from the real
  // output because its length depends on the server's version text.
  EXPECT_EQ(mask(head.err),
            "Fetching header for /data.bin from site 127.0.0.1:" + std::to_string(port) +
                " [127.0.0.1].\n" + success(head.out.size()));
}

}  // namespace
