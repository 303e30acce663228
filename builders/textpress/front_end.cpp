// The textpress front end: banner, settings from arguments or prompts, the
// build, and the closing line.
#include "builders/textpress/front_end.h"

#include <optional>
#include <string_view>

#include "builders/textpress/doc_container.h"
#include "builders/textpress/encoding_run.h"
#include "builders/textpress/unescape_text.h"
#include "formats/container.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/text_translation.h"
#include "platform/textfile.h"

namespace textpress {
namespace {

constexpr const char* doc_type = "TEXt";
constexpr const char* public_creator = "REAd";
constexpr const char* pelagra_creator = "PlGr";
constexpr const char* stdout_target = "STDOUT";

constexpr const char* banner =
    "textpress Document Creation Utility 1.40\n"
    "Builds a Palm doc database from a text file\n"
    "\n";

constexpr const char* done_line =
    "Done.  On a Macintosh, choose 'Quit' from the 'File' menu to exit.\n";

constexpr const char* lock_menu[] = {
    "\nProtect document?\n",
    "    Y=Yes. Password requested when opened every time\n",
    "    O=Yes. Password only requested once\n",
    "    N=No\n",
    "    Choice -> ",
};

std::string cut(std::string text, std::size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

// A typed name or password as the database and the lock see it: UTF-8 translated
// into handheld text (unless the bytes are kept), decoded, and ending at the first
// NUL byte, since a \x00 escape ends the text there. Text that came as UTF-8 holds
// no console letters, so their table is left out for it.
std::string decoded_text(const std::string& typed, bool keep_bytes) {
  std::string text = cut(typed, max_setting_length);
  std::string translated = keep_bytes ? text : platform::to_handheld(text);
  bool was_utf8 = translated != text;
  text = cut(translated, max_setting_length);
  unescape_text(text, !was_utf8);
  return text.substr(0, text.find('\0'));
}

// One answer: a line without its line end (LF or CR LF). The whole line is
// read, so an over-long answer never spills into the next one. Nothing when the
// input has ended before the line started.
std::optional<std::string> read_answer(std::FILE* in) {
  std::string line;
  int c;
  while ((c = std::getc(in)) != EOF && c != '\n') line += static_cast<char>(c);
  if (c == EOF && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Asks one question after another; once the input has ended, every later answer
// is missing too and the settings are not used.
struct Prompter {
  const ConsoleStreams& streams;
  bool answered = true;

  std::string ask(const char* prompt) {
    if (!answered) return {};
    std::fputs(prompt, streams.out);
    std::fflush(streams.out);
    std::optional<std::string> answer = read_answer(streams.in);
    answered = answer.has_value();
    return answer.value_or("");
  }
};

// The settings from the prompts; nothing when the input ended before all were
// answered.
std::optional<DocSettings> ask_settings(const ConsoleStreams& streams) {
  Prompter prompter{streams};
  auto ask = [&](const char* prompt) { return prompter.ask(prompt); };
  DocSettings settings;
  settings.source_path = ask("Enter path to source txt file (e.g. doc.txt) -> ");
  settings.target_path = ask("\nEnter target pdb file (e.g. doc.pdb) -> ");
  settings.doc_name = ask("\nEnter name of file as seen on Palm (e.g. \"Test Document\") -> ");
  std::string type =
      ask("\nEnter doc type to create (P=Public Format, L=Local "
          "Pelagra Format) -> ");
  settings.pelagra_creator = !type.empty() && (type[0] == 'L' || type[0] == 'l');
  if (prompter.answered) {
    for (const char* piece : lock_menu) std::fputs(piece, streams.out);
  }
  std::string choice = ask("");
  char first = choice.empty() ? '\0' : choice[0];
  if (first == 'Y' || first == 'y') settings.lock_mode = LockMode::every_time;
  if (first == 'O' || first == 'o') settings.lock_mode = LockMode::once;
  if (settings.lock_mode != LockMode::none) settings.password = ask("\nEnter password-> ");
  if (!prompter.answered) return std::nullopt;
  return settings;
}

// Options after the three names: only the second character counts. False when a
// lock option has no password after it; an option of another letter is put in `unknown`
// (and the rest is not read).
bool read_options(const std::vector<std::string>& arguments, DocSettings& settings,
                  std::string& unknown) {
  for (std::size_t i = 4; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option.size() < 2 || (option[0] != '-' && option[0] != '/')) continue;
    char letter = option[1];
    if (std::string_view("tTrRpP").find(letter) == std::string_view::npos) {
      unknown = option;
      return true;
    }
    if (letter == 't' || letter == 'T') settings.pelagra_creator = true;
    if (letter == 'r' || letter == 'R') settings.keep_bytes = true;
    if (letter == 'p' || letter == 'P') {
      if (i + 1 >= arguments.size()) return false;
      settings.lock_mode = letter == 'p' ? LockMode::every_time : LockMode::once;
      settings.password = arguments[++i];
    }
  }
  return true;
}

bool ends_in_exe(const std::string& name) {
  return name.size() > 4 && (name.ends_with(".exe") || name.ends_with(".EXE"));
}

}  // namespace

int build_doc_database(const DocSettings& settings, std::FILE* out, std::FILE* progress,
                       std::FILE* report) {
  std::string name = cut(decoded_text(settings.doc_name, settings.keep_bytes), max_doc_name_length);
  std::string lock_tag =
      make_lock_tag(settings.lock_mode, decoded_text(settings.password, settings.keep_bytes));
  const char* creator = settings.pelagra_creator ? pelagra_creator : public_creator;
  bool stdout_mode = settings.stdout_mode_allowed && settings.target_path == stdout_target;

  // Nothing is touched before the source is open and the whole database is
  // built: the target is then replaced in one step, or left as it was.
  if (!stdout_mode && (settings.target_path.size() > max_setting_length ||
                       !platform::can_replace_file(settings.target_path))) {
    std::fprintf(progress, "ERROR: Can't create database file %s\n", settings.target_path.c_str());
    return status_fatal;
  }
  formats::Image image;
  if (!formats::pdb_create_image(image, name, creator, doc_type)) {
    std::fputs("ERROR: Can't allocate work buffer for file header\n", progress);
    return status_fatal;
  }
  platform::File source = settings.source_path.size() > max_setting_length
                              ? nullptr
                              : platform::open_file(settings.source_path, "rb");
  if (!source) {
    std::fprintf(progress, "ERROR: Can't read file %s\n", settings.source_path.c_str());
    return status_error;
  }
  // A UTF-8 source is read through its translation into handheld text.
  if (!settings.keep_bytes) {
    if (platform::File translated = platform::translated_source(source.get()))
      source = std::move(translated);
  }
  DatabaseImage container(image);
  int status = encode_document(source.get(), lock_tag, settings.lock_mode, container,
                               {progress, report, settings.cancel});
  if (status == status_fatal) return status;
  if (!stdout_mode) {
    if (!platform::replace_file(settings.target_path, image.bytes)) {
      std::fprintf(progress, "ERROR: Can't create database file %s\n",
                   settings.target_path.c_str());
      return status_fatal;
    }
    return status;
  }
  bool written =
      std::fwrite(image.bytes.data(), 1, image.bytes.size(), out) == image.bytes.size() &&
      std::fflush(out) == 0;
  if (!written) {
    std::fprintf(progress, "ERROR: Can't write to file %s\n", stdout_target);
    return status_error;
  }
  return status;
}

int run_textpress(const std::vector<std::string>& arguments, const ConsoleStreams& streams) {
  std::fputs(banner, streams.err);
  DocSettings settings;
  if (arguments.size() == 2 || arguments.size() == 3) {
    std::fputs(usage_text, streams.err);
    return status_ok;
  }
  if (arguments.size() <= 1) {
    std::optional<DocSettings> asked = ask_settings(streams);
    if (!asked) {
      std::fputs(platform::no_answer_message, streams.err);
      return status_error;
    }
    settings = *asked;
  } else {
    settings.source_path = arguments[1];
    settings.target_path = arguments[2];
    settings.doc_name = arguments[3];
    std::string unknown;
    if (!read_options(arguments, settings, unknown)) {
      std::fputs(usage_text, streams.err);
      return status_error;
    }
    if (!unknown.empty()) {
      std::fprintf(streams.err, "textpress: unknown option %s; the options are /t, /p, /P and /r\n",
                   unknown.c_str());
      std::fputs(usage_text, streams.err);
      return status_usage;
    }
  }
  bool stdout_mode = settings.target_path == stdout_target;
  int status = build_doc_database(settings, streams.out, streams.err,
                                  stdout_mode ? streams.err : streams.out);
  if (status == status_fatal) return status;
  std::string invocation = arguments.empty() ? "" : arguments[0];
  if (!stdout_mode && !ends_in_exe(invocation)) std::fputs(done_line, streams.out);
  return status;
}

int make_doc_database(const std::string& text_path, const std::string& doc_name,
                      const std::string& option, const std::string& output_path,
                      std::FILE* progress, const std::atomic<bool>* cancel) {
  DocSettings settings;
  settings.cancel = cancel;
  settings.source_path = text_path;
  settings.target_path = output_path;
  settings.doc_name = doc_name;
  settings.pelagra_creator = option.size() >= 2 && (option[0] == '/' || option[0] == '-') &&
                             (option[1] == 't' || option[1] == 'T');
  settings.stdout_mode_allowed = false;  // a MAKEDOC target is always a file
  settings.keep_bytes = true;            // a plug-in's text and names are handheld text already
  return build_doc_database(settings, progress, progress, progress);
}

}  // namespace textpress
