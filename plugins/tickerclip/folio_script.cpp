// The folio template and the conversion of the filtered quotes text into a folio script.
#include "plugins/tickerclip/folio_script.h"

#include "plugins/tickerclip/texts.h"

namespace tickerclip {
namespace {

// Lines are read as the plug-in has always read them, 199 characters at most.
constexpr std::size_t line_limit = 199;
constexpr int head_lines = 6;

std::string template_text() {
  const std::string maker_address = std::string("http://") + maker_host + "/";
  const char* const fixed_lines[] = {
      "LABEL Title",
      "\tX\t1",
      "\tY\t1",
      "\tFONT\t1",
      "\tSTYLE\tINVERTED\t",
      "\tTEXT \" Stock Quotes \"",
      "POPWINDOW",
      "\tBX\t127",
      "\tBY\t1",
      "\tBW\t15",
      "\tBH\t11",
      "\tBTEXT\t\"?\"",
      "\tX\t10",
      "\tY\t25",
      "\tW\t140",
      "\tH\t121",
      "\tSTYLE\tALIGN_CENTER",
      "\tTEXT",
      "\t\t\" \"",
      "\t\t\"<$FONT=1>Stock Quotes</$FONT>\"",
      "\t\t\" \"",
      "\t\t\"Created with Corvale \"",
      "\t\t\"Quotes may be delayed by\"",
      "\t\t\"20 minutes or more.\"",
      "\t\t\" \"",
  };
  std::string text;
  for (const char* line : fixed_lines) text += std::string(line) + "\n";
  text += "\t\t\"" + maker_address + "\"\n";
  const char* const footer_and_table[] = {
      "WINDOW", "\tX 2", "\tY 127", "\tW 156", "\tH 25", "\tSTYLE NO_BORDER ALIGN_CENTER", "\tTEXT",
  };
  for (const char* line : footer_and_table) text += std::string(line) + "\n";
  text += std::string("\t\"") + quotes_host + "\"\n";
  const char* const table_lines[] = {
      "\t\"Quotes and Information.\"",
      "WINDOW",
      "\tX 2",
      "\tY 15",
      "\tW 156",
      "\th 109",  // small "h" as the script has always had it; the compiler reads it as H
      "\tSTYLE VERT_RULE HORIZ_RULE ALIGN_CENTER BUTTON_SCROLL_E",
      "\tTABS 37 82 127 172 217 262 327",
      "\tTEXT",
      // one line, split here only for its length
      ("\t\"<$font=1>TICKER</$font>\" \"<$font=1>TIME</$font>\" \"<$font=1>PRICE $</$font>\" "
       "\"<$font=1>CHG. $</$font>\" \"<$font=1>CHG. %</$font>\" \"<$font=1>VOLUME</$font>\" "),
  };
  for (const char* line : table_lines) text += std::string(line) + "\n";
  return text;
}

bool begins_printable(const std::string& line) {
  auto first = static_cast<unsigned char>(line[0]);
  return first >= 0x20 && first <= 0x7F;
}

// A quoted piece must stay one line of the script: a carriage return, Ctrl-Z or zero
// byte inside it would end the line early for the compiler and let page text be read as
// script lines, so every control character other than the tab becomes a blank.
char script_character(char byte) {
  if (byte == '"') return '\'';
  auto code = static_cast<unsigned char>(byte);
  if (code < 0x20 && byte != '\t') return ' ';
  return byte;
}

}  // namespace

const std::string& folio_template() {
  static const std::string text = template_text();
  return text;
}

void skip_text_head(platform::TextReader& text) {
  int printable_lines = 0;
  std::string line;
  while (text.read_piece(line, line_limit)) {
    if (printable_lines == head_lines) return;
    if (begins_printable(line)) ++printable_lines;
  }
}

std::string row_piece(const std::string& line) {
  if (line.empty() || !begins_printable(line)) return "\n";
  std::size_t end = line.find_last_not_of("\r\n");
  std::size_t start = line.find_first_not_of(' ');
  std::string piece = "\"";
  if (end != std::string::npos && start != std::string::npos && start <= end)
    for (std::size_t i = start; i <= end; ++i) piece += script_character(line[i]);
  return piece + "\" ";
}

bool write_folio_script(const std::string& text_path, const std::string& script_path) {
  platform::File text_file = platform::open_file(text_path, "rb");
  if (!text_file) return false;
  platform::File script = platform::open_file(script_path, "wb");
  if (!script) return false;
  platform::TextReader text(text_file.get());
  bool written = platform::write_text(script.get(), folio_template());
  skip_text_head(text);
  std::string line;
  while (text.read_piece(line, line_limit))
    written = platform::write_text(script.get(), row_piece(line)) && written;
  return std::fclose(script.release()) == 0 && written;
}

}  // namespace tickerclip
