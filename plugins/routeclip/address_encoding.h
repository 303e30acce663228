// Addresses as the directions service takes them in its query, and as the title shows
// them.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace routeclip {

// Room for an encoded value, its terminating zero included: the street addresses and
// cities, and the states and ZIP codes.
inline constexpr std::size_t address_buffer_size = 100;
inline constexpr std::size_t short_buffer_size = 12;

// Every byte from 0x01 to 0x20 or from 0x80 up becomes "+", every "&" becomes "%26";
// other characters, the double quote included, stay. So "12 Main St & 1st Ave" is sent
// as "12+Main+St+%26+1st+Ave". The value ends at a zero byte, if it holds one.
// The result keeps at most buffer_size - 1 characters: a value that does not fit (only
// one made mostly of "&" can) is cut before the first piece that would overrun, so a
// "%26" is never split.
std::string encode_address(std::string_view value, std::size_t buffer_size);

// The readable form of an encoded value for the title: "+" as a blank and a double
// quote as "`" ("%26" stays as it is).
std::string shown_address(std::string_view encoded);

}  // namespace routeclip
