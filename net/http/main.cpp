// HTTP: a command-line HTTP/1.0 client. Parses nothing itself; the library runs the command.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "net/http/commands.h"
#include "platform/standard_options.h"

int main(int argc, char** argv) {
  if (auto done = platform::answer_standard_option(argc, argv, "HTTP", http::usage_text, std::cout))
    return *done;
  // A reader that goes away must show up as a write error, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return http::run_http(arguments, stdout, stderr);
}
