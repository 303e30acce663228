// The dinerpress front end and the one-go database writer.
#include "builders/dinerpress/dinerpress.h"

#include <algorithm>
#include <optional>

#include "builders/dinerpress/restaurant_list.h"
#include "formats/big_endian.h"
#include "formats/container.h"
#include "platform/ascii.h"
#include "platform/closest_word.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/text_translation.h"
#include "platform/textfile.h"

namespace dinerpress {
namespace {

// Longer than four characters and ending in `ending`, in any case.
bool has_ending(const std::string& text, const std::string& ending) {
  return text.size() > 4 && platform::ends_with_ignoring_ascii_case(text, ending);
}

// One answer line, read whole so a long answer never spills into the next one.
// Nothing when the input has ended before the line started.
std::optional<std::string> prompt(std::FILE* input, std::FILE* console, const char* question) {
  std::fputs(question, console);
  std::fflush(console);
  std::string answer;
  int c = std::getc(input);
  if (c == EOF) return std::nullopt;
  for (; c != EOF && c != '\n'; c = std::getc(input)) answer += static_cast<char>(c);
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return answer.substr(0, answer.find('\0'));  // an answer is a text: it ends at a NUL
}

// The first record a handheld could not load, reported with its entry name and
// line.
bool records_fit(const std::vector<std::string>& records, const std::vector<int>& first_lines,
                 std::FILE* console) {
  for (std::size_t index = 0; index < records.size(); ++index) {
    const std::string& record = records[index];
    if (record.size() <= max_record_size) continue;
    std::string name = record.substr(4, record.find('\0', 4) - 4);
    std::fprintf(console, "Error on line %d: Entry %s is too large (%zu bytes, at most %zu).\n",
                 first_lines[index], name.c_str(), record.size(), max_record_size);
    return false;
  }
  return true;
}

// Header, record list and gap, laid out once the records are known. The name
// field holds the name and zeros after it.
std::string database_bytes(const std::string& name, const std::vector<std::string>& records) {
  formats::HeaderTemplate header =
      formats::default_header_template();  // type "Data", creator "BrBw"
  std::fill(header.begin(), header.begin() + formats::name_field_size, 0);
  std::copy(name.begin(), name.end(), header.begin());

  std::string bytes(header.begin(), header.end());
  bytes.resize(
      formats::header_size + formats::record_entry_size * records.size() + formats::gap_size, '\0');
  formats::store_u16_be(&bytes[formats::record_count_offset],
                        static_cast<std::uint16_t>(records.size()));
  for (std::size_t index = 0; index < records.size(); ++index) {
    formats::store_u32_be(&bytes[formats::header_size + formats::record_entry_size * index],
                          static_cast<std::uint32_t>(bytes.size()));
    bytes += records[index];
  }
  return bytes;
}

}  // namespace

bool build_database(const std::string& input_path, const std::string& output_path,
                    const std::string& name, std::FILE* console, bool keep_bytes) {
  platform::File input = platform::open_file(input_path, "rb");
  if (!input) {
    std::fprintf(console, "Can't read file %s\n", input_path.c_str());
    return false;
  }
  if (!keep_bytes) {
    if (platform::File translated = platform::translated_source(input.get()))
      input = std::move(translated);
  }
  int record_count = count_records(input.get());
  if (std::ferror(input.get())) {  // opened but unreadable, such as a folder
    std::fprintf(console, "Can't read file %s\n", input_path.c_str());
    return false;
  }
  if (record_count > formats::max_record_count) {
    std::fprintf(console, "Too many records in %s (at most %d).\n", input_path.c_str(),
                 formats::max_record_count);
    return false;
  }
  std::rewind(input.get());
  if (!platform::can_replace_file(output_path)) {
    std::fprintf(console, "Can't write file %s\n", output_path.c_str());
    return false;
  }
  std::vector<int> first_lines;
  std::vector<std::string> records = read_records(input.get(), record_count, console, &first_lines);
  if (std::ferror(input.get())) {
    std::fprintf(console, "Can't read file %s\n", input_path.c_str());
    return false;
  }
  if (!records_fit(records, first_lines, console)) return false;
  std::string handheld_name = keep_bytes ? name : platform::to_handheld(name);
  std::string bytes = database_bytes(handheld_name.substr(0, database_name_length), records);
  if (!platform::replace_file(output_path, bytes)) {
    std::fprintf(console, "Can't write file %s\n", output_path.c_str());
    return false;
  }
  std::fprintf(console, "   %d Records written.\n", record_count);
  std::fprintf(console, "   Database size %ld bytes.\n", static_cast<long>(bytes.size()));
  return true;
}

int run(const std::vector<std::string>& given, const std::string& program_path, std::FILE* input,
        std::FILE* console) {
  bool keep_bytes = !given.empty() && (given[0] == "/r" || given[0] == "-r");
  std::vector<std::string> arguments(given.begin() + (keep_bytes ? 1 : 0), given.end());
  std::fputs("dinerpress v3.50\n\n", console);
  std::fputs("   Restaurant database creation utility\n", console);
  std::fputs("   accompanying Bramblow for the 3Com PalmPilot.\n\n", console);

  bool wants_help = !arguments.empty() && (arguments[0].rfind('?', 0) == 0 ||
                                           (arguments[0].size() > 1 && arguments[0][1] == '?'));
  // The only switches are a leading /r and the ? of the usage: an argument beginning with
  // "-" is a slip, not a file name.
  auto unknown = std::find_if(arguments.begin(), arguments.end(), [](const std::string& word) {
    return word.size() > 1 && word[0] == '-';
  });
  int status = 0;
  if (wants_help) {
    std::fputs(usage_line, console);
  } else if (unknown != arguments.end()) {
    std::fprintf(console, "dinerpress: unknown switch %s%s (the switches are /r first, /? alone)\n",
                 unknown->c_str(),
                 platform::did_you_mean(*unknown, {"-r", "--help", "--version"}).c_str());
    std::fputs(usage_line, console);
    return 2;  // nothing was built
  } else if (arguments.size() >= 2) {
    std::string output = arguments[1];
    if (!has_ending(output, ".pdb")) output += ".PDB";
    bool built =
        build_database(arguments[0], output, arguments.size() >= 3 ? arguments[2] : arguments[1],
                       console, keep_bytes);
    status = built ? 0 : 1;
  } else {
    std::optional<std::string> source =
        prompt(input, console, "Enter Name of Source text file (e.g. City.TXT)-> ");
    std::optional<std::string> name =
        source
            ? prompt(input, console, "\nEnter Database name appearing on Pilot (e.g. Chicago) -> ")
            : std::nullopt;
    if (!name) {
      std::fputs(platform::no_answer_message, console);
      return 1;  // nothing was built, so no closing line either
    }
    if (has_ending(*name, ".pdb")) name->resize(name->size() - 4);
    status = build_database(*source, *name + ".PDB", *name, console, keep_bytes) ? 0 : 1;
  }

  if (!has_ending(program_path, ".exe"))
    std::fputs("Done.  Choose 'Quit' from the 'File' menu to exit.\n", console);
  return status;
}

}  // namespace dinerpress
