// The receive loop: every received byte goes to the output as it comes, with progress lines.
#pragma once
#include <cstddef>
#include <cstdio>
#include <vector>

#include "net/http/connection.h"
#include "net/http/output.h"

namespace http {

// Each recv takes up to 256 KiB: with 16 KiB pieces a fast local transfer spends most of
// its time in system calls (measured in bench/http). Only progress lines come per chunk.
constexpr std::size_t receive_buffer_size = 256 * 1024;

// "Retrieved %ld/%ld bytes (%ld%%)\r" against a known expected length, otherwise
// "Retrieved %ld bytes\r"; the error stream is flushed after it.
void print_progress(const Transfer& transfer, long expected_length, std::FILE* err);

// Receives until the peer closes or recv fails, writing each chunk and, with
// `show_progress`, printing the progress against `expected_length` (0: unknown). False
// after a failed write (its message printed); `transfer` then holds what was written so far.
bool copy_response(Connection& connection, Output& output, bool show_progress,
                   std::vector<char>& buffer, Transfer& transfer, std::FILE* err,
                   long expected_length = 0);

// What a command that copies the whole response expects: an HTTP answer with a body (a
// body shorter than its Content-Length then fails), HTTP headers only (HEAD), or any
// answer (a raw request: only an HTTP error status is refused).
enum class Answer { http_body, http_headers, any };

// For the commands that copy the whole response: receives until the first line (for
// http_body, the header block) is complete and accepts only a 2xx status line there.
// Then opens the output (which may have waited so far, so that a failed request never
// empties an existing file), writes what came so far and copies the rest. The exit
// status: 0, or transfer_failed / 5 after a message.
int copy_answered_response(Connection& connection, Output& output, bool show_progress,
                           std::vector<char>& buffer, std::FILE* err, Answer answer);

}  // namespace http
