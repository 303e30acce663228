// Text put into the pages: HTML escaping, bytes shown as UTF-8, JSON strings, and the
// frame every page shares.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace cliphost::serve {

// & < > " ' as character references; every other byte unchanged. Everything that comes
// from plug-ins, pages, tasks or requests goes through this before it reaches a page.
std::string escape_html(std::string_view text);

// `text` with every byte that `kept` refuses written as "%XX" (upper-case hex).
std::string percent_encoded(std::string_view text, bool (*kept)(char));
// The value of one hex digit ("0"-"9", "A"-"F"), or -1.
int hex_value(char digit);

// Bytes for display: valid UTF-8 stays as it is; anything else is read as Windows-1252
// (the handheld's texts are single-byte) and turned into UTF-8. Control bytes other than
// tab and line end become U+FFFD.
std::string display_text(std::string_view bytes);

// A database's own text, in the handheld's code page, escaped for the page.
std::string on_screen(std::string_view handheld_bytes);

// escape_html(display_text(bytes)): texts that are only shown (names, about texts,
// labels, progress), never sent back.
std::string shown(std::string_view bytes);

// A JSON string literal (quotes included) of display_text(bytes); "<" and ">" escaped
// too, so it is harmless wherever it lands.
std::string json_string(std::string_view bytes);

// `text` with its first letter in capitals, as a message that opens a line; a message
// that starts with the plug-in's name `plugin` keeps it as the plug-in writes it.
std::string capitalised(std::string_view text, std::string_view plugin);

// A byte count as the pages show it (the page's script shows it the same way):
// "950 bytes", "24 KB", "12.5 MB".
std::string size_text(std::uint64_t bytes);

// The whole page: doctype, title, style sheet, script, a heading with a link home, and
// `body` (already HTML). `title` is escaped here. `refresh` adds a reload for browsers
// without scripts (run pages while the task runs).
std::string page(std::string_view title, std::string_view body, bool refresh = false);

}  // namespace cliphost::serve
