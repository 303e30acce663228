// Big-endian integers in Palm database files: to and from streams, and in memory.
#pragma once
#include <cstdint>
#include <cstdio>

namespace formats {

// Write 4 or 2 bytes, most significant first. False on a write error.
bool put_u32_be(std::FILE* stream, std::uint32_t value);
bool put_u16_be(std::FILE* stream, std::uint16_t value);

// Read 4 or 2 bytes, most significant first. Bytes past the end of the stream read as 0
// (the stream's end-of-file flag tells the caller).
std::uint32_t get_u32_be(std::FILE* stream);
std::uint16_t get_u16_be(std::FILE* stream);

// Store or load 4 or 2 bytes at a memory address, most significant first.
void store_u32_be(void* address, std::uint32_t value);
void store_u16_be(void* address, std::uint16_t value);
std::uint32_t load_u32_be(const void* address);
std::uint16_t load_u16_be(const void* address);

}  // namespace formats
