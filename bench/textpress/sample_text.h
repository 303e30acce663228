// Generated inputs for the benchmarks: English-like prose, one repeated byte, random bytes.
#pragma once
#include <cstddef>
#include <string>

namespace textpress_bench {

std::string generated_prose(std::size_t size, unsigned seed = 1);
std::string repeated_byte(std::size_t size);
std::string random_bytes(std::size_t size, unsigned seed = 1);

}  // namespace textpress_bench
