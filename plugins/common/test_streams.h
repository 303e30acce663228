// Byte streams for the unit tests of this folder: pages and outputs in temporary files,
// opened as binary streams the way the plug-ins open fetched pages.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

namespace plugin::testing {

struct StreamCloser {
  void operator()(std::FILE* stream) const {
    if (stream) std::fclose(stream);
  }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// An empty temporary stream, for output and link lists.
inline Stream empty_stream() { return Stream(std::tmpfile()); }

// A temporary stream holding `bytes`, positioned at `position`.
inline Stream stream_of(const std::string& bytes, long position = 0) {
  Stream stream = empty_stream();
  std::fwrite(bytes.data(), 1, bytes.size(), stream.get());
  std::fseek(stream.get(), position, SEEK_SET);
  return stream;
}

// What is left to read from the stream's position.
inline std::string rest_of(std::FILE* stream) {
  std::string rest;
  for (int c; (c = std::fgetc(stream)) != EOF;) rest += static_cast<char>(c);
  return rest;
}

// The whole stream, from its start.
inline std::string contents(std::FILE* stream) {
  std::rewind(stream);
  return rest_of(stream);
}

}  // namespace plugin::testing
