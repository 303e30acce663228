// The reader of a plug-in's command script (status.out) over any text, the writer giving
// back what it read (read, write, read again: the same script), and the path rules the
// host applies to the files a script names: an accepted path is the work folder, then
// plain parts (no "." or "..", no separators left, no NUL); a database name becomes a
// file name of letters, digits, "-", "_" and "." that does not start with ".".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "host/work_paths.h"
#include "protocol/command_script.h"

namespace {

const std::string work_folder = "/work/task";

void check(bool good, const char* what, std::string_view path) {
  if (good) return;
  std::fprintf(stderr, "path rule broken: %s for \"%.*s\"\n", what, static_cast<int>(path.size()),
               path.data());
  std::abort();
}

void check_path(std::string_view path, bool single_name) {
  platform::Result<std::string> inside = host::path_inside(work_folder, path, single_name);
  if (!inside) {
    check(!inside.message().empty(), "refused without a problem", path);
    return;
  }
  check(inside->compare(0, work_folder.size() + 1, work_folder + "/") == 0,
        "not below the work folder", path);
  std::string_view parts = std::string_view(*inside).substr(work_folder.size() + 1);
  check(parts.find('\\') == std::string_view::npos && parts.find('\0') == std::string_view::npos,
        "a separator or NUL left", path);
  std::size_t parts_count = 0;
  for (std::size_t start = 0;;) {
    std::size_t end = parts.find('/', start);
    std::string_view part =
        parts.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    check(!part.empty() && part != "." && part != "..", "an empty, . or .. part", path);
    ++parts_count;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  check(!single_name || parts_count == 1, "a folder in a single name", path);
}

void check_file_name(std::string_view database_name) {
  std::string name = host::safe_file_name(database_name, ".pdb");
  check(name.size() > 4 && name.compare(name.size() - 4, 4, ".pdb") == 0, "no extension",
        database_name);
  check(name[0] != '.', "a hidden file", database_name);
  for (char c : name.substr(0, name.size() - 4)) {
    bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_' || c == '.';
    check(kept, "a byte outside the file name set", database_name);
  }
}

// A script the reader accepted, written and read again, is the same script; only its line
// numbers may differ (the writer leaves out empty lines).
void check_round_trip(protocol::CommandScript script) {
  int line = 0;
  for (protocol::Command& command : script.commands) command.line = ++line;
  std::string written = protocol::write_command_script(script);
  platform::Result<protocol::CommandScript> again = protocol::parse_command_script(written);
  if (!again || !(*again == script)) {
    std::fprintf(stderr, "written script not read back: %s\n%s", again.message().c_str(),
                 written.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::Result<protocol::CommandScript> script = protocol::parse_command_script(text);
  if (script) {
    for (const protocol::Command& command : script->commands) {
      if (protocol::command_word(command.kind) == nullptr) std::abort();
      if (command.kind == protocol::CommandKind::http) check_path(command.file, true);
      if (command.kind == protocol::CommandKind::unzip ||
          command.kind == protocol::CommandKind::install ||
          command.kind == protocol::CommandKind::make_doc ||
          command.kind == protocol::CommandKind::make_folio)
        check_path(command.file, false);
      if (command.kind == protocol::CommandKind::make_doc ||
          command.kind == protocol::CommandKind::make_folio)
        check_file_name(command.text);
    }
    check_round_trip(*script);
  }
  // Any line as a path too, so the rules see more than well-formed commands.
  std::string_view first_line = text.substr(0, text.find('\n'));
  check_path(first_line, false);
  check_path(first_line, true);
  check_file_name(first_line);
  return 0;
}
