// What the interactive builders print when standard input ends before a prompt is
// answered.
#pragma once
#include <string>

namespace support {

inline const std::string no_answer_message =
    "\nERROR: No answer: standard input ended before the prompt was answered\n";

}  // namespace support
