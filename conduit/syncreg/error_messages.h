// The message table of DecodeHookinErrorCode and the message box that shows it.
#pragma once
#include <cstdint>
#include <string_view>

namespace syncreg {

constexpr const char* message_caption = "syncreg.dll";

// The text for a result code; codes outside the table get "Unknown error occurred!\n".
std::string_view error_message(int32_t code);

// Code 0 shows nothing and answers 0; any other code shows its text in a warning box
// captioned "syncreg.dll" and answers what the box answers.
int32_t decode_error_code(int32_t code);

}  // namespace syncreg
