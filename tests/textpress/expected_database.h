// Doc databases written out by hand, byte by byte, for comparing whole outputs.
#pragma once
#include <string>
#include <vector>

namespace textpress_test {

// A database file: the header for `name` (type "TEXt"), the record list and the records.
std::string expected_database(const std::string& name, const std::string& creator,
                              const std::vector<std::string>& records);

// A doc header record for the given text length and text record count.
std::string doc_header(unsigned text_length, unsigned text_records);

// The banner textpress prints first, to the error stream.
inline const std::string banner =
    "textpress Document Creation Utility 1.40\nBuilds a Palm doc database from a text file\n\n";
inline const std::string usage =
    "Usage: textpress [<infile> <outfile> <dbname> [options]]\n"
    "\t /t            = Use Pelagra Creator ID\n"
    "\t /p <password> = Password protect doc\n"
    "\t /P <password> = Password, needed once\n";
inline const std::string done_line =
    "Done.  On a Macintosh, choose 'Quit' from the 'File' menu to exit.\n";

}  // namespace textpress_test
