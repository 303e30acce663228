// The command line of HTTP: one command word (any case) and its arguments.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace http {

// Shown without arguments or for an unknown command.
inline constexpr const char* usage_text =
    "\nHTTP <command> [command parameters]\n\nCommands:\n\n"
    "\tver\tGet info on Winsock version\n"
    "\tget <url> [file]\tFetch file via HTTP\n"
    "\taget <url> [file]\tFetch file via HTTP with ASCII translation\n"
    "\tbget <url> [file]\tFetch binary file via HTTP - no headers\n"
    "\tbresume <url> [file]\tResume a binary file via HTTP - no headers\n"
    "\thead <url> [file]\tRetrieve headers for a file\n"
    "\tdo <url> <request-file> [file]\tSend a raw request\n\n";

// `arguments` are the words after the program name. Data and the ver report go to `out`,
// messages to `err`. Returns the exit status (0 or 5).
int run_http(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace http
