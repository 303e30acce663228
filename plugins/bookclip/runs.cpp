// The book plug-in's -s and -r0 runs: what kind of file was fetched, the doc text written
// from it, and the build request under the book's own title or the name given.
#include "plugins/bookclip/runs.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/text_translation.h"
#include "platform/textfile.h"
#include "plugins/bookclip/book_doc.h"
#include "plugins/bookclip/content_document.h"
#include "plugins/bookclip/settings.h"
#include "plugins/bookclip/texts.h"
#include "plugins/bookclip/work_files.h"
#include "plugins/bookclip/xml_tree.h"
#include "plugins/common/database_name.h"
#include "protocol/command_script.h"

namespace bookclip {
namespace {

enum class SourceKind { book, page, text };

// The last part of the path or address the user gave.
std::string file_part(const std::string& source) {
  std::size_t slash = source.find_last_of("/\\");
  return slash == std::string::npos ? source : source.substr(slash + 1);
}

std::string extension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = platform::to_lower_ascii(c);
  return ext;
}

// A zip archive is a book whatever its name; otherwise the name tells a text file from a page.
SourceKind source_kind(const std::string& path, const std::string& name) {
  platform::File file = platform::open_file(path, "rb");
  char head[4] = {};
  // A zip archive starts with a local file header, or with the end record when empty.
  if (file && std::fread(head, 1, sizeof head, file.get()) == sizeof head &&
      (std::string_view(head, 4) == "PK\x03\x04" || std::string_view(head, 4) == "PK\x05\x06"))
    return SourceKind::book;
  std::string ext = extension(name);
  if (ext == "epub") return SourceKind::book;
  return ext == "txt" ? SourceKind::text : SourceKind::page;
}

// The database name from the book's title: one line of handheld text without double
// quotes (they would end the name in MAKEDOC), through the name rule's cut.
std::string name_from_title(const std::string& title, const std::string& language,
                            const std::string& file) {
  platform::TranslationContext context;
  context.language = language;
  std::string name = platform::to_handheld(collapse_white_space(title), context);
  if (name.empty()) {
    name = file_part(file);
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
  }
  std::replace(name.begin(), name.end(), '"', '\'');
  return plugin::cut_database_name(name);
}

struct Conversion {
  bool ok = false;
  std::string message;   // when not ok: the whole error text after "ERROR: "
  std::string title;     // UTF-8 or handheld text
  std::string language;  // the book's, for the title's spelling
  int volumes = 1;
};

// The doc text files of the volumes: bookout.tmp, then bookout2.tmp, bookout3.tmp, ...
struct VolumeFiles {
  const protocol::Workspace& workspace;
  std::vector<platform::File> files;
  std::vector<std::string> names;

  std::FILE* open(int number) {
    std::string name = number == 1 ? text_file_name : volume_file_name(number);
    // Read back as well: volume 1's contents is written again once the volumes are known.
    platform::File file = platform::open_file(workspace.path(name), "w+b");
    if (!file) return nullptr;
    names.push_back(name);
    files.push_back(std::move(file));
    return files.back().get();
  }
  // Flushes and closes them all; false when one could not be written.
  bool close() {
    bool written = true;
    for (platform::File& file : files) written = std::fflush(file.get()) == 0 && written;
    files.clear();
    return written;
  }
  void remove() {
    close();
    for (const std::string& name : names) platform::remove_file(workspace.path(name));
  }
};

// MAKEDOC for each volume, then DONE. Several volumes are named "NAME 2" and so on (the
// first "NAME 1"), the name cut first so the number stays within 31 characters.
std::string build_requests(const std::vector<std::string>& files, const std::string& name,
                           int output_format) {
  std::string option = output_format == plugin::doc_markup_format ? "/t" : "";
  protocol::CommandWriter script;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string number = " " + std::to_string(i + 1);
    std::string volume_name = name.substr(0, plugin::database_name_limit - number.size());
    while (!volume_name.empty() && volume_name.back() == ' ') volume_name.pop_back();
    if (files.size() == 1)
      volume_name = name;
    else
      volume_name += number;
    script.make_doc(files[i], volume_name, option);
  }
  return script.done().text();
}

Conversion convert_book(const std::string& path, const std::string& book_name,
                        const DocOptions& options, VolumeFiles& volumes,
                        const ArchiveLimits& limits) {
  Conversion result;
  std::string problem;
  BookArchive archive(path, limits, problem);
  if (!archive.is_open()) {
    result.message = book_name + " cannot be read as a book: " + problem;
    return result;
  }
  Book book;
  BookReading reading = read_book(archive, book);
  if (reading.fault == BookFault::encrypted) {
    result.message = encrypted_message(book_name);
    return result;
  }
  if (reading.fault != BookFault::none) {
    result.message = book_name + " " + reading.problem;
    return result;
  }
  if (book.chapters.empty()) book.chapters = chapters_from_titles(archive, book);
  DocOutput output;
  output.stream = volumes.files.front().get();
  output.open_volume = [&volumes](int number) { return volumes.open(number); };
  if (!write_book_doc(archive, book, options, output, problem)) {
    result.message = book_name + " " + problem;
    return result;
  }
  result.ok = true;
  result.title = book.title;
  result.language = book.language;
  return result;
}

Conversion convert_single_file(const std::string& path, SourceKind kind, const std::string& name,
                               const DocOptions& options, std::FILE* output) {
  Conversion result;
  std::string bytes;
  if (!platform::read_binary_file(path, bytes)) {
    result.message = name + " cannot be read";
    return result;
  }
  // The host has put a page or text into the handheld's code page already.
  if (kind == SourceKind::page) {
    result.title = document_title(bytes);
    write_page_doc(bytes, result.title, options, output);
  } else {
    write_text_doc(bytes, "", options, output);
  }
  result.ok = true;
  return result;
}

}  // namespace

std::string encrypted_message(const std::string& book) {
  return book + " is encrypted (DRM); only books without DRM can be read";
}

void write_fetch_script(const protocol::Workspace& workspace, const plugin::Console&) {
  Settings settings = read_settings(workspace.params_path());
  workspace.write_status(protocol::CommandWriter()
                             .http_quoted(settings.book_file, fetched_file_name)
                             .message(fetch_message)
                             .again()
                             .text());
}

std::string volume_file_name(int number) { return "bookout" + std::to_string(number) + ".tmp"; }

void convert_fetched_book(const protocol::Workspace& workspace, const plugin::Console&,
                          const BookLimits& limits) {
  Settings settings = read_settings(workspace.params_path());
  std::string input = workspace.path(fetched_file_name);
  std::string book_name = file_part(settings.book_file);
  DocOptions options{settings.output_format, settings.contents, limits.new_volume_after};
  Conversion conversion;
  VolumeFiles volumes{workspace, {}, {}};
  if (!platform::file_exists(input)) {
    conversion.message = book_name + " was not fetched";
  } else if (!volumes.open(1)) {
    conversion.message = "cannot write " + std::string(text_file_name);
  } else {
    SourceKind kind = source_kind(input, settings.book_file);
    conversion =
        kind == SourceKind::book
            ? convert_book(input, book_name, options, volumes, limits.archive)
            : convert_single_file(input, kind, book_name, options, volumes.files.front().get());
    if (!volumes.close() && conversion.ok)
      conversion = {false, "cannot write " + std::string(text_file_name), {}, {}};
  }
  if (!conversion.ok) {
    volumes.remove();
    workspace.write_status("ERROR: " + conversion.message);
    return;
  }
  std::string name =
      settings.database_name.empty()
          ? name_from_title(conversion.title, conversion.language, settings.book_file)
          : plugin::cut_database_name(settings.database_name);
  workspace.write_status(build_requests(volumes.names, name, settings.output_format));
}

plugin::PluginDescription description() {
  plugin::PluginDescription plugin;
  plugin.banner = banner();
  plugin.menu_name = menu_name();
  plugin.about = about_text();
  plugin.form = form();
  plugin.error_line = plugin::file_fetch_error;
  plugin.start = write_fetch_script;
  plugin.first_return = [](const protocol::Workspace& workspace, const plugin::Console& console) {
    convert_fetched_book(workspace, console);
  };
  return plugin;
}

}  // namespace bookclip
