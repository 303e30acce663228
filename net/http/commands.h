// The command line of HTTP: one command word (any case) and its arguments.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace http {

// `arguments` are the words after the program name. Data and the ver report go to `out`,
// messages to `err`. Returns the exit status (0 or 5).
int run_http(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace http
