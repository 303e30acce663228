// The foliopress front end: banner, help, arguments or console prompts, directives,
// the version switch, the compile and the closing line.
#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "builders/foliopress/folio_compiler.h"

namespace foliopress {

// The job for two or more arguments (script, output, [name, [image]], [version switch]),
// `arguments` without the program's own name. Prints the version line when the switch
// sets one. Unless `keep_bytes`, a UTF-8 name is translated into handheld text.
FolioJob job_from_arguments(const std::vector<std::string>& arguments, std::ostream& console,
                            bool keep_bytes = false);

// The whole program: `argv` as the system gives it (a leading "/r" or "-r" keeps the
// script's and the name's bytes as they are), answers to prompts read from
// `console_in` line by line, everything printed to `console_out`. Always 0.
int run_foliopress(const std::vector<std::string>& argv, std::istream& console_in,
                   std::ostream& console_out);

}  // namespace foliopress
