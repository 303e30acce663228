// Reading a restaurant list into the records of a restaurant-guide database.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "formats/guide_keywords.h"

namespace dinerpress {

// Bits for every keyword found anywhere in `line`, letter case ignored. A blank in a
// keyword is matched as "_"; an empty keyword matches nothing.
unsigned keyword_bits(const std::string& line, const std::vector<std::string>& keywords);

// Number of records a list holds: one more than its lines beginning with ">>".
int count_records(std::FILE* input);

// Reads the records of a list from its start. Messages about entries without a
// type go to `console`. Records past the end of the input are empty. When
// `first_lines` is given it gets the line number each record starts on (0 for
// one past the end of the input).
std::vector<std::string> read_records(std::FILE* input, int record_count, std::FILE* console,
                                      std::vector<int>* first_lines = nullptr);

}  // namespace dinerpress
