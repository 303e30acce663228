// Reading the link list file link0000.tmp back: records of a LINK or DUPE line and a
// NAME line, numbered from 0 in file order.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace pagegrab {

struct LinkRecord {
  bool is_new_link = false;  // first line begins with "LINK" (else a DUPE record)
  std::string address;       // after "LINK:" or "DUPE:", line end stripped
  std::string name;          // after "NAME:", line end stripped
};

// All records from the stream's position. Lines are read whole (the recorder never
// writes one over 199 characters), so a record never splits into two.
std::vector<LinkRecord> read_link_list(std::FILE* stream);

// True when an address can stand as one word of an HTTP command line: no blank, tab or
// other control character (the host splits the line at blanks).
bool is_single_word_address(const std::string& address);

}  // namespace pagegrab
