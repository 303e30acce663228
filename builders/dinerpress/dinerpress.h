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
// failure message to `console`. True when the database was written.
bool build_database(const std::string& input_path, const std::string& output_path, const std::string& name,
                    std::FILE* console);

// The program: `arguments` excludes the program name, `program_path` is how it was
// started. Reads answers to prompts from `input`. The exit status is always 0.
int run(const std::vector<std::string>& arguments, const std::string& program_path, std::FILE* input,
        std::FILE* console);

}  // namespace dinerpress
