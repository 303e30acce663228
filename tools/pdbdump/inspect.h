// The pdbdump program as a library call: options, the chosen view, the exit status.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace pdbdump {

inline constexpr const char* usage =
    "Usage: pdbdump [--text | --objects | --entries] [--json] FILE\n"
    "  (no option)  header and record list\n"
    "  --text       a doc database's text\n"
    "  --objects    a folio database's records\n"
    "  --entries    a restaurant guide's entries and Custom Labels\n"
    "  --json       the same as JSON\n";

// `arguments` without the program name. The view goes to `out`, faults and usage to
// `err`. 0 when shown, 1 when the file is missing or faulty, 2 for a wrong command line.
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace pdbdump
