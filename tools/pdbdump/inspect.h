// The pdbdump program as a library call: options, the chosen view, the exit status.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace pdbdump {

inline constexpr const char* usage =
    "Usage: pdbdump [--text [--raw] | --objects | --entries] [--json] FILE\n"
    "  (no option)  header and record list\n"
    "  --text       a doc database's text, as UTF-8\n"
    "  --raw        the text's bytes as stored (the handheld's code page)\n"
    "  --objects    a folio database's records\n"
    "  --entries    a restaurant guide's entries and Custom Labels\n"
    "  --json       the same as JSON\n";

// `arguments` without the program name. The view goes to `out`, faults and usage to
// `err`. 0 when shown, 1 when the file is missing or faulty, 2 for a wrong command line.
// Text goes out as UTF-8, with control characters escaped when `out_is_terminal`.
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
        bool out_is_terminal = false);

}  // namespace pdbdump
