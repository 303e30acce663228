// What the interactive builders say when standard input ends before a prompt is answered:
// they stop there and build nothing.
#pragma once

namespace platform {

inline constexpr const char* no_answer_message =
    "\nERROR: No answer: standard input ended before the prompt was answered\n";

}  // namespace platform
