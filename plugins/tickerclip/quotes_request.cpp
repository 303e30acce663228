// The symbol encoding and the fetch script of the -s run.
#include "plugins/tickerclip/quotes_request.h"

#include "plugins/tickerclip/texts.h"
#include "plugins/tickerclip/work_files.h"
#include "protocol/command_script.h"

namespace tickerclip {
namespace {

// Turns the typed symbols into one address and the three-command script that fetches it.
// quotes_request calls encode_symbols, which puts each byte to separates_symbols and overwrites
// separators in its own copy. The replacement is one for one, so the length stays and neighbouring
// separators are not merged.
bool separates_symbols(unsigned char byte) {
  return byte <= 0x20 || byte >= 0x80 || byte == ',' || byte == ';';
}

}  // namespace

std::string encode_symbols(std::string_view symbols) {
  std::string encoded(symbols);
  for (char& byte : encoded)
    if (separates_symbols(static_cast<unsigned char>(byte))) byte = '+';
  return encoded;
}

std::string quotes_request(std::string_view symbols) {
  std::string address =
      std::string("http://") + quotes_host + "/q/cq?s=" + encode_symbols(symbols) + "&d=v1";
  return protocol::CommandWriter()
      .http(address, quotes_page_file)
      .message("Analyzing Page...")
      .again()
      .text();
}

}  // namespace tickerclip
