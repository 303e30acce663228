// The receive-and-write loop of every command, and its progress lines.
#include "net/http/response_copy.h"

#include <string_view>

namespace http {

void print_progress(const Transfer& transfer, long expected_length, std::FILE* err) {
  if (expected_length != 0)
    std::fprintf(err, "Retrieved %ld/%ld bytes (%ld%%)\r", transfer.total, expected_length,
                 transfer.total * 100 / expected_length);
  else
    std::fprintf(err, "Retrieved %ld bytes\r", transfer.total);
  std::fflush(err);
}

bool copy_response(Connection& connection, Output& output, bool show_progress, std::vector<char>& buffer,
                   Transfer& transfer, std::FILE* err, long expected_length) {
  for (;;) {
    transfer.last_receive = connection.receive(buffer.data(), buffer.size());
    if (transfer.last_receive <= 0) break;
    if (!output.write(std::string_view(buffer.data(), static_cast<std::size_t>(transfer.last_receive)))) {
      std::fputs("\nError writing to file.\n", err);
      return false;
    }
    transfer.total += transfer.last_receive;
    if (show_progress) print_progress(transfer, expected_length, err);
  }
  transfer.last_error = connection.last_error();
  return true;
}

}  // namespace http
