// The foliopress front end: banner, help, arguments or console prompts,
// directives, the version switch, the compile and the closing line.
#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "builders/foliopress/folio_compiler.h"

namespace foliopress {

// The job for two or more arguments (script, output, [name, [image]], [version
// switch]), `arguments` without the program's own name. Prints the version line
// when the switch sets one. Unless `keep_bytes`, a UTF-8 name is translated into
// handheld text.
FolioJob job_from_arguments(const std::vector<std::string>& arguments, std::ostream& console,
                            bool keep_bytes = false);

// The job for a script, an output path and a database name given as such: the
// ".pdb" ending and the name cut, no switches.
FolioJob job_for_names(const std::string& script_path, const std::string& output_path,
                       const std::string& database_name);

// The whole program: `argv` as the system gives it (a leading "/r" or "-r" keeps
// the script's and the name's bytes as they are), answers to prompts read
// from `console_in` line by line, everything printed to `console_out`. 0 for
// help and for a database written; 1 for every failure printed, and when the
// input ends before a prompt is answered (nothing is built then).
int run_foliopress(const std::vector<std::string>& argv, std::istream& console_in,
                   std::ostream& console_out);

}  // namespace foliopress
