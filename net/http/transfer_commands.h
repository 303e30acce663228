// The transfer commands get, aget, bget and bresume.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

namespace http {

enum class TransferKind { get, aget, bget, bresume };

// Fetches `url` into `file` (standard output `out` when absent); messages on `err`.
// Result 0 once connected (also after aborts and read or write errors), 5 otherwise.
int run_transfer(TransferKind kind, const std::string& url, const std::optional<std::string>& file,
                 std::FILE* out, std::FILE* err);

}  // namespace http
