// compress_record and the plain scan on 4096-byte pieces of prose, of one repeated byte
// and of random bytes; throughput in bytes per second of input.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/textpress/sample_text.h"
#include "builders/textpress/compress_record.h"

namespace {

using Compressor = std::size_t (*)(unsigned char*, const unsigned char*, std::size_t);
constexpr std::size_t piece = textpress::record_text_size;

std::string input_of_kind(int kind) {
  constexpr std::size_t size = 1 << 20;
  if (kind == 0) return textpress_bench::generated_prose(size);
  if (kind == 1) return textpress_bench::repeated_byte(size);
  return textpress_bench::random_bytes(size);
}

void compress_pieces(benchmark::State& state, Compressor compressor) {
  std::string input = input_of_kind(static_cast<int>(state.range(0)));
  // Twice the input size leaves room for output longer than the piece.
  unsigned char out[2 * piece];
  std::size_t at = 0, compressed = 0, pieces = 0;
  for (auto _ : state) {
    compressed += compressor(out, reinterpret_cast<const unsigned char*>(input.data() + at), piece);
    // Makes the compiler treat the buffer as used, so the compression can't be dropped.
    benchmark::DoNotOptimize(out);
    // Steps through the input and wraps to its start. With 4096-byte pieces the 1048576 bytes
    // divide into exactly 256, so no piece runs past the end.
    at = (at + piece) % input.size();
    ++pieces;
  }
  state.SetBytesProcessed(static_cast<int64_t>(pieces * piece));
  // Output as a percentage of input: 2048 bytes from a 4096-byte piece count as 50. The test
  // avoids dividing by zero when no iteration ran.
  state.counters["ratio%"] = pieces ? 100.0 * compressed / (pieces * piece) : 0;
  state.SetLabel(state.range(0) == 0   ? "prose"
                 : state.range(0) == 1 ? "repeated byte"
                                       : "random bytes");
}

void BM_compress_record(benchmark::State& state) {
  compress_pieces(state, textpress::compress_record);
}
void BM_plain_scan(benchmark::State& state) {
  compress_pieces(state, textpress::compress_record_plain_scan);
}

// Both bounds are included, so each compressor runs on kinds 0, 1 and 2.
BENCHMARK(BM_compress_record)->DenseRange(0, 2);
BENCHMARK(BM_plain_scan)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
