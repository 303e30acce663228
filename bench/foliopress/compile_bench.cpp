// Compiling a generated 1,000-object folio script: the whole run into a database file,
// the reading and encoding alone, and the appending of the finished records alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "builders/foliopress/folio_compiler.h"
#include "builders/foliopress/script_compiler.h"
#include "formats/container.h"
#include "platform/files.h"

namespace {

// Google Benchmark drives three measurements that share one script text, built on first use. The
// whole run goes through real files in a scratch directory, while the other two stay in memory by
// handing compile_script a record sink: one adds up sizes, the other collects the records that the
// append loop then reuses. Setup and the reading of results stand outside the state loops, which
// are the part that is timed.
constexpr int object_count = 1000;

// A text resource, then windows, labels and pop-up windows with several text lines each.
std::string generated_script() {
  std::string script = "TRES shared\n  TEXT \"shared text\"\n";
  // The shared text resource is the first object, so 999 remain: i runs from 0 to 998, which gives
  // 333 of each kind.
  for (int i = 0; i < object_count - 1; ++i) {
    std::string id = "obj" + std::to_string(i);
    switch (i % 3) {
      case 0:
        script += "WINDOW " + id +
                  "\n\tX 2\n\tY prevy+prevh+2\n\tW 156\n\tH 40\n"
                  "\tSTYLE VERT_RULE HORIZ_RULE BUTTON_SCROLL_E\n\tTABS 37 82 127 172\n\tTEXT\n"
                  "\t\"Row " +
                  id +
                  "\" \"4:00pm\" \"27.87\" \"+0.12\"\n"
                  "\t\"Second row of the window\" \"with\" \"four\" \"columns\"\n"
                  "\t\"Third row, with \"\"quotes\"\" inside\" \"x\" \"y\" \"z\"\n";
        break;
      case 1:
        script += "LABEL " + id +
                  "\n\tX 1\n\tY 1\n\tFONT 1\n\tSTYLE INVERTED\n"
                  "\tTEXT \" Label number " +
                  id + " \"\n";
        break;
      default:
        // The LINKS line names shared and obj0, both written earlier: obj0 is the first window,
        // and the first pop-up is obj2.
        script += "POPWINDOW " + id +
                  "\n\tBX 127\n\tBY 1\n\tBW 15\n\tBH 11\n\tBTEXT \"?\"\n"
                  "\tX 10\n\tY 25\n\tW 140\n\tH 121\n\tLINKS shared obj0\n\tTEXT @shared\n"
                  "\tTEXT \"A pop-up text that runs over \\\n\t\"two lines.\"\n";
        break;
    }
  }
  return script;
}

const std::string& script() {
  // Built on the first call and kept until the process ends, so the returned reference stays
  // valid.
  static const std::string text = generated_script();
  return text;
}

// Runs in a scratch directory, where the staging file lives.
struct ScratchDirectory {
  std::string path;
  ScratchDirectory() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/foliopress-bench-XXXXXX";
    path = ::mkdtemp(pattern);
    std::filesystem::current_path(path);
  }
  ~ScratchDirectory() {
    // Step out first, or the process would be left with a deleted working directory.
    std::filesystem::current_path("/tmp");
    std::filesystem::remove_all(path);
  }
};

void WholeCompile(benchmark::State& state) {
  // Must come before the write below: its constructor changes the working directory, and the
  // relative names script.txt and bench.pdb resolve there. It is destroyed on return, after the
  // database has been read back.
  ScratchDirectory scratch;
  platform::write_binary_file("script.txt", script());
  foliopress::FolioJob job{"script.txt", "bench.pdb", "Bench", "", 4};
  for (auto _ : state) {
    std::ostringstream console;
    foliopress::compile_folio(job, console);
    benchmark::DoNotOptimize(console.str().size());
  }
  std::string bytes;
  platform::read_binary_file("bench.pdb", bytes);
  state.counters["database_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(WholeCompile)->Unit(benchmark::kMillisecond);

void ReadingAndEncoding(benchmark::State& state) {
  std::size_t total = 0;
  // Only the length is taken from each record, so storing the records adds nothing to this timing.
  foliopress::RecordSink keep_size = [&](std::string_view record) {
    total += record.size();
    return true;
  };
  for (auto _ : state) {
    std::ostringstream console;
    foliopress::CompileTotals totals = foliopress::compile_script(script(), 4, keep_size, console);
    benchmark::DoNotOptimize(totals.records);
  }
  state.counters["records"] = object_count;
}
BENCHMARK(ReadingAndEncoding)->Unit(benchmark::kMillisecond);

void AppendingRecords(benchmark::State& state) {
  std::vector<std::string> records;
  // The view is copied into a string of its own, so the records remain usable after compile_script
  // returns.
  foliopress::RecordSink collect = [&](std::string_view record) {
    records.emplace_back(record);
    return true;
  };
  std::ostringstream console;
  foliopress::compile_script(script(), 4, collect, console);
  for (auto _ : state) {
    // A new image each time, so every iteration does the same work.
    formats::Image image;
    formats::pdb_create_image(image, "Bench", "SkRt", "Info");
    formats::pdb_image_add_records(image, records);
    benchmark::DoNotOptimize(image.bytes.size());
  }
}
BENCHMARK(AppendingRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
