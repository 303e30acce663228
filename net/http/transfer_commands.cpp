// get and aget copy the whole response; bget and bresume read the headers first and
// write only the body, bresume appending to the existing file from a Range request.
#include "net/http/transfer_commands.h"

#include <string_view>
#include <vector>

#include "net/http/connection.h"
#include "net/http/header_reader.h"
#include "net/http/output.h"
#include "net/http/request.h"
#include "net/http/response_copy.h"
#include "net/http/url.h"

namespace http {
namespace {

bool reads_headers(TransferKind kind) {
  return kind == TransferKind::bget || kind == TransferKind::bresume;
}

// bresume opens its file at once (for update, which changes nothing); a new
// file is opened only once the server has answered with success.
Output open_output(TransferKind kind, const std::optional<std::string>& file, std::FILE* out) {
  bool text_mode = kind == TransferKind::aget;
  if (!file) return Output(out, text_mode);
  if (kind == TransferKind::bresume) return Output(*file, "r+b", text_mode);
  return Output::deferred(*file, "wb", text_mode);
}

// Seeks to the end of the file to resume; result 0 with `position`, or 5.
int find_resume_position(Output& output, long& position, std::FILE* out, std::FILE* err) {
  if (std::fseek(output.stream(), 0, SEEK_END) != 0) {
    std::fprintf(err, "Seek error on %s.\n", output.name().c_str());
    return 5;
  }
  position = std::ftell(output.stream());
  if (position < 0) {
    std::fprintf(err, "ftell() error on %s.\n", output.name().c_str());
    return 5;
  }
  std::fprintf(out, "Resuming transfer to %s at position %ld.\n", output.name().c_str(), position);
  std::fflush(out);
  return 0;
}

// After the header block: the body bytes of the last header chunk, then chunk
// by chunk. False after a failed write (its message printed).
bool receive_body(Connection& connection, Output& output, const HeaderResult& headers,
                  std::vector<char>& buffer, Transfer& transfer, std::FILE* err) {
  std::string_view first(buffer.data() + headers.body_start,
                         headers.chunk_length - headers.body_start);
  transfer.expected_length = headers.expected_length;
  if (!output.open()) {
    report_open_failure(output.name(), err);
    return false;
  }
  if (!output.write(first)) {
    std::fputs("Error writing to file.\n", err);
    return false;
  }
  transfer.total += static_cast<long>(first.size());
  if (!copy_response(connection, output, output.named(), buffer, transfer, err,
                     headers.expected_length))
    return false;
  if (headers.expected_length != 0 && transfer.total > headers.expected_length)
    std::fputs(
        "\nWarning: Server sent more bytes than indicated by Content-Length: header.\n"
        "Trim off the extra bytes with a hex editor.\n",
        err);
  return true;
}

// Header reading and body; the exit status. An answer without a body to write
// (an abort, a failed or closed connection before the header block ended)
// leaves the output as it was.
int receive_headers_and_body(Connection& connection, Output& output, bool resuming, long position,
                             std::vector<char>& buffer, std::FILE* err) {
  HeaderResult headers =
      read_headers(connection, buffer.data(), buffer.size(), resuming, err, position);
  Transfer transfer;
  if (headers.outcome == HeaderResult::Outcome::receive_failed) {
    transfer.last_receive = -1;
    transfer.last_error = connection.last_error();
    if (connection.timed_out()) transfer.idle_seconds = connection.idle_seconds();
    return report_end(transfer, err);
  }
  if (headers.outcome != HeaderResult::Outcome::body) return transfer_failed;
  if (!receive_body(connection, output, headers, buffer, transfer, err)) return transfer_failed;
  return close_and_report(output, transfer, err);
}

}  // namespace

int run_transfer(TransferKind kind, const std::string& url, const std::optional<std::string>& file,
                 std::FILE* out, std::FILE* err) {
  bool resuming = kind == TransferKind::bresume;
  if (resuming && !file) {
    std::fputs("bresume needs a file: standard output cannot be resumed.\n", err);
    return 5;
  }
  Output output = open_output(kind, file, out);
  if (resuming ? !output.is_open() : !output.can_open()) {
    report_open_failure(*file, err);
    return 5;
  }
  long position = 0;
  if (resuming) {
    if (int result = find_resume_position(output, position, out, err)) return result;
  }
  Target target;
  if (int result = http_parse_url(url, target, err)) return result;
  std::optional<std::string> request =
      get_request(target, resuming ? std::optional<long>(position) : std::nullopt);
  if (!request) {
    report_request_too_long(err, get_request_buffer);
    return 5;
  }
  const auto& a = target.address;
  std::fprintf(err, "Fetching %s from site %s:%d [%d.%d.%d.%d].\n", target.path.c_str(),
               target.host.c_str(), target.port, a[0], a[1], a[2], a[3]);
  Connection connection;
  if (int result = connection.open(target, err)) return result;
  connection.send_all(*request);

  std::vector<char> buffer(receive_buffer_size);
  return reads_headers(kind)
             ? receive_headers_and_body(connection, output, resuming, position, buffer, err)
             : copy_answered_response(connection, output, output.named(), buffer, err,
                                      Answer::http_body);
}

}  // namespace http
