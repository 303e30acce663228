// The book plug-in's own texts: banner, menu name, about text and its form.
#pragma once
#include <string>

#include "protocol/form.h"

namespace bookclip {

// Form labels and first choices, by which the params reader also finds the values.
inline constexpr const char* book_file_label = "Book File";
inline constexpr const char* database_name_label = "File Name on Palm";
inline constexpr const char* output_format_label = "Output Format";
inline constexpr const char* contents_caption = "Table of Contents";

inline constexpr const char* fetch_message = "Reading book...";

std::string banner();
std::string menu_name();
std::string about_text();
protocol::Form form();

}  // namespace bookclip
