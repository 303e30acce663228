// Choosing and writing a view of one database file.
#include "tools/pdbdump/inspect.h"

#include "formats/report/report.h"
#include "formats/report/views.h"
#include "formats/shown_text.h"
#include "formats/text_buffer.h"
#include "platform/closest_word.h"
#include "platform/files.h"
#include "platform/text_translation.h"
#include "tools/pdbdump/json_writer.h"

namespace pdbdump {
namespace {

// Reads one database file and writes the view the command line asks for. run() parses the options,
// loads the file and then takes one of two paths: plain text goes from the decoder to the stream
// through write_plain_text(), while the other views, and text as JSON, are built as a report tree
// by report_of() and then written out. The helpers hand faults back as text or a Failure, and
// run() turns them into a message on `err` and an exit status.
enum class View { header, text, objects, entries };

struct Options {
  View view = View::header;
  bool json = false;
  bool raw = false;
  std::string path;
};

// The options as a table: each sets one field of Options.
struct OptionWord {
  const char* word;
  void (*set)(Options&);
};
// The three view options write the same field, so the last one given wins: "--text --objects"
// shows the objects. The lambdas capture nothing, which lets them convert to the plain function
// pointers of the table.
constexpr OptionWord option_words[] = {
    {"--text", [](Options& o) { o.view = View::text; }},
    {"--objects", [](Options& o) { o.view = View::objects; }},
    {"--entries", [](Options& o) { o.view = View::entries; }},
    {"--json", [](Options& o) { o.json = true; }},
    {"--raw", [](Options& o) { o.raw = true; }},
};

// The options and the file; on a fault, the line saying what was wrong (the usage
// follows it).
std::string parse_options(const std::vector<std::string>& arguments, Options& options) {
  std::vector<std::string> known;
  for (const OptionWord& option : option_words) known.emplace_back(option.word);
  for (const std::string& argument : arguments) {
    const OptionWord* option = nullptr;
    for (const OptionWord& candidate : option_words)
      if (argument == candidate.word) option = &candidate;
    if (option) {
      option->set(options);
    } else if (argument.size() > 1 && argument[0] == '-') {
      // Returning at the first unknown option leaves `options` partly filled; the caller must not
      // use it when the returned text is not empty.
      return "pdbdump: unknown option " + argument + platform::did_you_mean(argument, known);
    } else if (!options.path.empty()) {
      return "pdbdump: one file at a time (" + options.path + " and " + argument + ")";
    } else {
      // A lone "-" ends up here as a file name, since an option needs at least one character after
      // the dash.
      options.path = argument;
    }
  }
  if (options.path.empty()) return "pdbdump: no file given";
  // Checked after the loop so that the order of the words does not matter: "--raw --text" is as
  // good as "--text --raw".
  if (options.raw && (options.view != View::text || options.json))
    return "pdbdump: --raw goes only with --text, without --json";
  return "";
}

// The doc text as UTF-8, a piece at a time; on a terminal, control characters are shown
// escaped so that no sequence from a page reaches it.
void write_text(std::ostream& out, std::string_view text, bool raw, bool terminal) {
  // Raw output skips both the translation and the escaping, even on a terminal.
  if (raw) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return;
  }
  constexpr std::size_t piece = 65536;
  // Pieces keep the converted copy small. Cutting at any byte relies on the handheld's text having
  // one byte to a character; 150000 bytes go out as 65536, 65536 and 18928.
  for (std::size_t at = 0; at < text.size(); at += piece) {
    std::string_view bytes = text.substr(at, piece);
    out << (terminal ? formats::shown_on_terminal(bytes) : platform::handheld_to_utf8(bytes));
  }
}

// The view asked for, as a report tree.
platform::Result<formats::report::Node> report_of(const formats::Database& database, View view) {
  switch (view) {
    case View::text: {
      platform::Result<formats::DocText> doc = formats::read_doc_text(database);
      if (!doc) return platform::Failure{doc.message()};
      return formats::report::doc_view(database, *doc);
    }
    case View::objects:
      return formats::report::folio_view(database);
    case View::entries:
      return formats::report::guide_view(database);
    // The header view, which is also the default, leaves the switch for the return below it.
    case View::header:
      break;
  }
  return formats::report::header_view(database);
}

// The plain text alone, so it can be piped; the lock is noted on the side.
platform::Status write_plain_text(const formats::Database& database, const Options& options,
                                  std::ostream& out, std::ostream& err, bool out_is_terminal) {
  // The decoder fills `text`, and write_text() gets just a view of it, so it has to live until the
  // writing is done.
  formats::DecodedText text;
  platform::Result<formats::DocText> doc = formats::decode_doc_text(database, text);
  if (!doc) return platform::Failure{doc.message()};
  // A lock is no failure: the note goes to `err`, the text is still written with its scrambled
  // part, and the status stays 0. Writing the note to `out` would mix it into piped text.
  if (!doc->lock_mode.empty())
    err << "pdbdump: locked document " << doc->lock_tag << " (password asked " << doc->lock_mode
        << "); the text after the tag is scrambled\n";
  write_text(out, text.text(), options.raw, out_is_terminal);
  return {};
}

}  // namespace

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
        bool out_is_terminal) {
  Options options;
  // An empty string means the command line was accepted. A wrong one ends here with status 2,
  // before the file is touched.
  if (std::string fault = parse_options(arguments, options); !fault.empty()) {
    err << fault << "\n" << usage;
    return 2;
  }
  std::string bytes;
  formats::reserve_for_file(options.path, bytes);
  if (!platform::read_binary_file(options.path, bytes)) {
    err << "pdbdump: cannot read " << options.path << "\n";
    return 1;
  }
  // `bytes` is given away here and must not be read afterwards.
  platform::Result<formats::Database> database = formats::read_database(std::move(bytes));
  // Returns the exit status along with writing the message, so each fault below can leave run() in
  // one statement.
  auto refuse = [&](const std::string& fault) {
    err << "pdbdump: " << options.path << ": " << fault << "\n";
    return 1;
  };
  if (!database) return refuse(database.message());
  // With --json the text view takes the tree path below instead, where report_of() decodes the
  // document itself.
  if (options.view == View::text && !options.json) {
    platform::Status written = write_plain_text(*database, options, out, err, out_is_terminal);
    return written ? 0 : refuse(written.message());
  }
  platform::Result<formats::report::Node> view = report_of(*database, options.view);
  if (!view) return refuse(view.message());
  if (options.json)
    write_json(out, *view);
  else
    formats::report::write_readable(out, *view);
  return 0;
}

}  // namespace pdbdump
