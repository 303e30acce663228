// The dinerpress front end: banner, help, prompts, output naming and the
// database build.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace dinerpress {

constexpr std::size_t database_name_length = 29;
// The largest record a handheld loads; a longer entry is refused.
constexpr std::size_t max_record_size = 65000;

// The help line shown for a first argument beginning with "?" (or "-?", "/?").
inline constexpr const char* usage_line =
    "   Usage: dinerpress <input text file> <output database name> [<palm file name>]\n";

// Builds the whole database for the list at `input_path` in memory and puts it
// over `output_path` in one step; prints the summary or the failure message to
// `console`. True when the database was written; after a failure an existing
// file there keeps its bytes. Unless `keep_bytes`, a UTF-8 list and name are
// translated into handheld text.
bool build_database(const std::string& input_path, const std::string& output_path,
                    const std::string& name, std::FILE* console, bool keep_bytes = false);

// The program: `arguments` excludes the program name, `program_path` is how it
// was started. Reads answers to prompts from `input`; a leading "/r" or "-r" keeps
// the bytes of the list and the name as they are. The exit status is 0 for
// help and for a database written, 1 for a failure and when the input ends
// before a prompt is answered.
int run(const std::vector<std::string>& arguments, const std::string& program_path,
        std::FILE* input, std::FILE* console);

}  // namespace dinerpress
