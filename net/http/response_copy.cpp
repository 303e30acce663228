// The receive-and-write loop of get, aget, head and do.
#include "net/http/response_copy.h"

#include <string_view>

namespace http {

bool copy_response(Connection& connection, Output& output, bool show_progress, std::vector<char>& buffer,
                   Transfer& transfer, std::FILE* err) {
  for (;;) {
    transfer.last_receive = connection.receive(buffer.data(), buffer.size());
    if (transfer.last_receive <= 0) break;
    if (!output.write(std::string_view(buffer.data(), static_cast<std::size_t>(transfer.last_receive)))) {
      std::fputs("\nError writing to file.\n", err);
      return false;
    }
    transfer.total += transfer.last_receive;
    if (show_progress) {
      std::fprintf(err, "Retrieved %ld bytes\r", transfer.total);
      std::fflush(err);
    }
  }
  transfer.last_error = connection.last_error();
  return true;
}

}  // namespace http
