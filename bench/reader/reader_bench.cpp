// Writes the reader page of each UTF-8 page named on the command line into a folder,
// and with --runs N prints, per page, the median time of N extractions in milliseconds.
//
//   reader_bench [--runs N] OUT_DIR PAGE...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "pages/reader/reader_view.h"

namespace {

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return static_cast<bool>(in) || in.eof();
}

std::string base_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

double median_ms(const std::string& page, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    pages::reader::ReaderPage result = pages::reader::reader_page(page);
    auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    if (result.html.size() == 1)  // keeps the call from being optimised away
      std::cerr << ".";
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int runs = 0;
  if (arguments.size() >= 2 && arguments[0] == "--runs") {
    runs = std::atoi(arguments[1].c_str());
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  if (arguments.size() < 2) {
    std::cerr << "usage: reader_bench [--runs N] OUT_DIR PAGE...\n";
    return 2;
  }
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    std::string page;
    if (!read_file(arguments[i], page)) {
      std::cerr << "reader_bench: cannot read " << arguments[i] << "\n";
      return 1;
    }
    pages::reader::ReaderPage result = pages::reader::reader_page(page);
    std::ofstream out(arguments[0] + "/" + base_name(arguments[i]), std::ios::binary);
    out << (result.article ? result.html : page);
    if (runs > 0)
      std::cout << base_name(arguments[i]) << "\t" << page.size() << "\t" << median_ms(page, runs)
                << "\n";
  }
  return 0;
}
