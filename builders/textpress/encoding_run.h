// The doc encoding run: the doc header record, the source cut into 4096-byte pieces each
// compressed into one text record, progress lines, and the header patch at the end.
#pragma once
#include <cstdio>
#include <string_view>

#include "builders/textpress/doc_container.h"
#include "builders/textpress/lock.h"

namespace textpress {

inline constexpr int status_ok = 0;
inline constexpr int status_error = 1;  // an "ERROR:" line was printed, the run went on to its end
inline constexpr int status_usage = 2;  // an option of an unknown letter: nothing is built
inline constexpr int status_fatal = 5;

struct RunStreams {
  std::FILE* progress;  // the "ERROR:" lines and "Writing record ..." lines
  std::FILE* report;    // the closing "Wrote header plus ..." line
};

// Encodes the open `source` (binary stream; read as text here) into `container`, which
// already holds the database header. Returns status_ok, status_error or status_fatal.
int encode_document(std::FILE* source, std::string_view lock_tag, LockMode lock_mode,
                    DocContainer& container, const RunStreams& streams);

}  // namespace textpress
