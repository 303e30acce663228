// The dinerpress front end: banner, help, prompts, output naming and the database build.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace dinerpress {

constexpr std::size_t database_name_length = 29;

// The help line shown for a first argument beginning with "?" (or "-?", "/?").
inline constexpr const char* usage_line =
    "   Usage: dinerpress <input text file> <output database name> [<palm file name>]\n";

// Writes the whole database for the list at `input_path`; prints the summary or the
// failure message to `console`. True when the database was written. Unless `keep_bytes`,
// a UTF-8 list and name are translated into handheld text.
bool build_database(const std::string& input_path, const std::string& output_path, const std::string& name,
                    std::FILE* console, bool keep_bytes = false);

// The program: `arguments` excludes the program name, `program_path` is how it was
// started. Reads answers to prompts from `input`. A leading "/r" or "-r" keeps the bytes of
// the list and the name as they are. The exit status is always 0.
int run(const std::vector<std::string>& arguments, const std::string& program_path, std::FILE* input,
        std::FILE* console);

}  // namespace dinerpress
