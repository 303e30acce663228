// The receive-and-write loop of every command, and its progress lines.
#include "net/http/response_copy.h"

#include <string>
#include <string_view>

#include "net/http/header_reader.h"

namespace http {

void print_progress(const Transfer& transfer, long expected_length, std::FILE* err) {
  if (expected_length != 0)
    std::fprintf(err, "Retrieved %ld/%ld bytes (%ld%%)\r", transfer.total, expected_length,
                 transfer.total * 100 / expected_length);
  else
    std::fprintf(err, "Retrieved %ld bytes\r", transfer.total);
  std::fflush(err);
}

bool copy_response(Connection& connection, Output& output, bool show_progress,
                   std::vector<char>& buffer, Transfer& transfer, std::FILE* err,
                   long expected_length) {
  for (;;) {
    transfer.last_receive = connection.receive(buffer.data(), buffer.size());
    if (transfer.last_receive <= 0) break;
    if (!output.write(
            std::string_view(buffer.data(), static_cast<std::size_t>(transfer.last_receive)))) {
      std::fputs("\nError writing to file.\n", err);
      return false;
    }
    transfer.total += transfer.last_receive;
    if (show_progress) print_progress(transfer, expected_length, err);
  }
  transfer.last_error = connection.last_error();
  if (connection.timed_out()) transfer.idle_seconds = connection.idle_seconds();
  return true;
}

namespace {

// Where the header block of `head` ends (after its empty line), or npos.
std::size_t header_block_end(const std::string& head) {
  for (std::size_t at = head.find('\n'); at != std::string::npos; at = head.find('\n', at + 1)) {
    std::size_t next = at + 1;
    if (next < head.size() && head[next] == '\r') ++next;
    if (next < head.size() && head[next] == '\n') return next + 1;
  }
  return std::string::npos;
}

bool received_enough(const std::string& head, Answer answer) {
  if (answer == Answer::http_body) return header_block_end(head) != std::string::npos;
  return head.find('\n') != std::string::npos;
}

// Receives into `head` until it holds a whole first line (for a body: the whole header
// block), or the connection closes after some bytes. False after a message when nothing
// came, the receive failed or the line or block never ends.
bool receive_head(Connection& connection, std::vector<char>& buffer, std::string& head,
                  Answer answer, Transfer& transfer, std::FILE* err) {
  while (!received_enough(head, answer)) {
    if (head.size() > header_bytes_limit) {
      if (head.find('\n') == std::string::npos)
        std::fputs("Server sent no HTTP status line.  Aborting.\n", err);
      else
        std::fprintf(err, "Error: Server sent more than %zu bytes of headers.  Aborting.\n",
                     header_bytes_limit);
      return false;
    }
    transfer.last_receive = connection.receive(buffer.data(), buffer.size());
    if (transfer.last_receive <= 0) {
      if (transfer.last_receive == 0 && head.empty()) {
        std::fputs("Warning: Server sent no data bytes.\n", err);
        return false;
      }
      if (transfer.last_receive == 0) break;  // judged as it is below
      transfer.last_error = connection.last_error();
      if (connection.timed_out()) transfer.idle_seconds = connection.idle_seconds();
      report_end(transfer, err);
      return false;
    }
    head.append(buffer.data(), static_cast<std::size_t>(transfer.last_receive));
  }
  return true;
}

// A 2xx status in the first line of `head`; otherwise a message and false.
bool answered_with_success(const std::string& head, Answer answer, std::FILE* err) {
  std::string line = head.substr(0, head.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  long status = 0;
  if (!match_status_line(line, status)) {
    if (answer == Answer::any) return true;
    std::fputs("Server sent no HTTP status line.  Aborting.\n", err);
    return false;
  }
  if (status < 200 || status > 299) {
    std::fprintf(err, "Server answered with status %ld.  Aborting.\n", status);
    return false;
  }
  return true;
}

// The body length announced in the header block, and where the body starts in `head`;
// 0 and 0 when the block did not end or announced no length.
void find_announced_length(const std::string& head, Transfer& transfer) {
  std::size_t end = header_block_end(head);
  if (end == std::string::npos) return;
  transfer.body_offset = static_cast<long>(end);
  for (std::size_t at = 0; at < end;) {
    std::size_t line_end = head.find('\n', at);
    std::string_view line(head.data() + at, line_end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    long length = 0;
    if (match_content_length(line, length)) transfer.expected_length = length;
    at = line_end + 1;
  }
}

}  // namespace

int copy_answered_response(Connection& connection, Output& output, bool show_progress,
                           std::vector<char>& buffer, std::FILE* err, Answer answer) {
  Transfer transfer;
  std::string head;
  if (!receive_head(connection, buffer, head, answer, transfer, err)) return transfer_failed;
  if (!answered_with_success(head, answer, err)) return transfer_failed;
  if (answer == Answer::http_body && header_block_end(head) == std::string::npos) {
    std::fputs("Warning: Server sent no data bytes.\n", err);  // closed inside the headers
    return transfer_failed;
  }
  if (answer == Answer::http_body) find_announced_length(head, transfer);
  if (!output.open()) {
    report_open_failure(output.name(), err);
    return 5;
  }
  if (!output.write(head)) {
    std::fputs("\nError writing to file.\n", err);
    return transfer_failed;
  }
  transfer.total = static_cast<long>(head.size());
  if (show_progress) print_progress(transfer, 0, err);
  if (transfer.last_receive != 0 &&
      !copy_response(connection, output, show_progress, buffer, transfer, err))
    return transfer_failed;
  return close_and_report(output, transfer, err);
}

}  // namespace http
