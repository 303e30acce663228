// The folio script of the folio format: a fixed template (title label, credits pop-up,
// footer, table window) followed by one continuation line per row of the filtered text.
#pragma once
#include <string>

#include "platform/textfile.h"

namespace tickerclip {

// The 44 template lines, each ending in "\n" (written in text mode).
const std::string& folio_template();

// Lines of the filtered text before the quotes rows: the title line and the column
// titles. Six lines that begin with a printable character are passed over, and the line
// read after the sixth is dropped as well.
void skip_text_head(platform::TextReader& text);

// The script text for one line (piece) of the filtered text: "\n" for a line that begins
// with a control character or a byte from 0x80 up (the end of a row), else the line
// without its line end and leading blanks, double quotes turned into apostrophes and
// other control characters into blanks, in double quotes and followed by one blank.
std::string row_piece(const std::string& line);

// Converts the filtered text at `text_path` into the folio script at `script_path`, both
// in text mode. False, with nothing converted, if the text cannot be opened (the script
// file is then left as it was) or the script cannot be created.
bool write_folio_script(const std::string& text_path, const std::string& script_path);

}  // namespace tickerclip
