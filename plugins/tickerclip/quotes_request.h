// The -s answer: the symbols as the quotes service takes them, and the fetch script.
#pragma once
#include <string>
#include <string_view>

namespace tickerclip {

// Every control character, blank, byte from 0x80 up, comma and semicolon becomes "+",
// so "MSFT, IBM;AAPL" is sent as "MSFT++IBM+AAPL".
std::string encode_symbols(std::string_view symbols);

// "HTTP http://<quotes host>/q/cq?s=<symbols>&d=v1 foolin.tmp", the progress message
// and RETURN, each line ending in "\n".
std::string quotes_request(std::string_view symbols);

}  // namespace tickerclip
