// Helpers of the cliphost tests.
#include "tests/host/host_fixture.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>

namespace host_test {
namespace {

// The bytes as a shell printf format: every byte as an octal escape.
std::string printf_format(const std::string& bytes) {
  // Escaping every byte, not just the special ones, lets any answer sit inside the single quotes
  // of the generated script: a quote becomes \047, a percent sign \045 and a backslash \134, so
  // neither the shell nor printf gives them a meaning.
  std::string format;
  char escape[8];
  // Read as unsigned, so a byte such as 0xE4 gives \344; a negative char would be widened to an
  // int with many more octal digits and be cut off by the buffer.
  for (unsigned char byte : bytes) {
    std::snprintf(escape, sizeof escape, "\\%03o", byte);
    format += escape;
  }
  return format;
}

}  // namespace

// A CR is added before every LF without a look at what precedes it, so "a\nb" gives "a\r\nb", but
// text that already has CR LF would get a second CR. Pass text with plain LF.
std::string on_disk(const std::string& text) {
  std::string bytes;
  for (char character : text) {
    if (character == '\n') bytes += '\r';
    bytes += character;
  }
  return bytes;
}

support::RunResult run_cliphost(const std::vector<std::string>& arguments,
                                const std::string& directory, int timeout_seconds) {
  support::RunOptions options;
  options.directory = directory;
  // The tests reach 127.0.0.1 only, never through a proxy of the machine's settings.
  options.environment = {{"http_proxy", ""},  {"https_proxy", ""}, {"HTTP_PROXY", ""},
                         {"HTTPS_PROXY", ""}, {"no_proxy", "*"},   {"ALL_PROXY", ""}};
  options.timeout_seconds = timeout_seconds;
  return support::run_program(PROGRAM_CLIPHOST, arguments, options);
}

void link_plugins(const std::string& folder, const std::vector<std::string>& names) {
  std::filesystem::create_directories(folder);
  std::string built = std::filesystem::path(PROGRAM_CLIPHOST).parent_path().string();
  for (const std::string& name : names) {
    // Throws if the link already exists, so a name may be linked only once per folder. The target
    // is not checked: a misspelt name leaves a dangling link and no error here.
    std::filesystem::create_symlink(built + "/" + name, folder + "/" + name);
    // A plug-in goes with its description.
    std::filesystem::create_symlink(built + "/" + name + ".plugin",
                                    folder + "/" + name + ".plugin");
  }
}

void write_fake_plugin(const std::string& folder, const std::string& name,
                       const FakeAnswers& answers) {
  std::filesystem::create_directories(folder);
  // The shell takes the first branch that matches, so -n, -a and -p below win over entries for the
  // same mode, and `status` wins over `shell`. With no match the script ends with status 0 and
  // writes nothing.
  std::string script = "#!/bin/sh\ncase \"$1\" in\n";
  script += "  -n) printf 'Stand-in plug-in' > data.out; printf DONE > status.out ;;\n";
  script += "  -a) printf 'About the stand-in\\n' > data.out; printf DONE > status.out ;;\n";
  script += "  -p) printf '" + printf_format(on_disk(answers.form)) +
            "' > data.out; printf DONE > status.out ;;\n";
  for (const auto& [mode, status] : answers.status)
    script += "  " + mode + ") printf '" + printf_format(status) + "' > status.out ;;\n";
  // The command goes in unescaped and must be valid shell inside a case branch. It has to write
  // status.out itself if the mode is to answer.
  for (const auto& [mode, command] : answers.shell)
    script += "  " + mode + ") " + command + " ;;\n";
  script += "esac\n";
  std::string path = folder + "/" + name;
  support::write_file(path, script);
  ::chmod(path.c_str(), 0755);
}

void write_zip(const std::string& path,
               const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return;
  for (const auto& [name, bytes] : entries) {
    // The final 0 leaves the bytes in the caller's hands: libzip keeps only a pointer to them
    // until the archive is closed.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    // A successful add hands the source over to the archive, so it is freed here only when the add
    // fails.
    if (source && zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW) < 0)
      zip_source_free(source);
  }
  zip_close(archive);  // the buffers are read here, while `entries` still holds them
}

std::vector<std::string> files_below(const std::string& folder) {
  std::vector<std::string> files;
  // With the error code a missing folder gives an empty list instead of an exception, which lets
  // tests ask about an output folder that may never have been made.
  std::error_code error;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder, error))
    if (!item.is_directory())
      files.push_back(std::filesystem::relative(item.path(), folder).string());
  // The iterator's order is unspecified; sorting lets tests compare with a fixed list. Empty
  // folders do not show up in it.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace host_test
