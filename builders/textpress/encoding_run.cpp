// The doc encoding run, step by step.
#include "builders/textpress/encoding_run.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "builders/pdb/big_endian.h"
#include "builders/textpress/cleaned_source.h"
#include "builders/textpress/compress_record.h"

namespace textpress {
namespace {

constexpr std::size_t doc_header_size = 16;
constexpr std::uint16_t compressed_doc = 2;

std::uint32_t estimate_text_length(std::FILE* source, std::size_t tag_length) {
  long size = 0;
  if (std::fseek(source, 0, SEEK_END) == 0) size = std::ftell(source);
  std::fseek(source, 0, SEEK_SET);
  return static_cast<std::uint32_t>((size < 0 ? 0 : size) + tag_length);
}

std::string doc_header_record(std::uint32_t text_length, std::uint16_t text_records) {
  std::string record(doc_header_size, '\0');
  pdb::store_u16_be(&record[0], compressed_doc);
  pdb::store_u32_be(&record[4], text_length);
  pdb::store_u16_be(&record[8], text_records);
  pdb::store_u16_be(&record[10], record_text_size);
  return record;  // spare and current position stay 0
}

int status_of(AddOutcome outcome) {
  return outcome == AddOutcome::fatal ? status_fatal : status_error;
}

}  // namespace

int encode_document(std::FILE* source, std::string_view lock_tag, LockMode lock_mode,
                    DocContainer& container, const RunStreams& streams) {
  std::uint32_t estimate = estimate_text_length(source, lock_tag.size());
  AddOutcome outcome = container.add_record(
      0, doc_header_record(estimate, static_cast<std::uint16_t>((estimate + 4095) / 4096)),
      streams.progress);
  if (outcome != AddOutcome::added) return status_of(outcome);

  CleanedSource cleaned(source, lock_mode != LockMode::none);
  unsigned char piece[record_text_size];
  unsigned char tokens[token_buffer_size];
  int text_records = 0;
  std::uint32_t text_length = 0;
  int status = status_ok;
  std::size_t tag_length = std::min(lock_tag.size(), record_text_size);
  std::memcpy(piece, lock_tag.data(), tag_length);
  for (std::size_t filled = tag_length;; filled = 0) {
    filled = cleaned.fill(piece, filled, record_text_size);
    if (filled == 0) break;
    std::size_t compressed = compress_record(tokens, piece, filled);
    outcome = container.add_record(
        text_records + 1, std::string_view(reinterpret_cast<char*>(tokens), compressed),
        streams.progress);
    if (outcome == AddOutcome::fatal) return status_fatal;
    if (outcome == AddOutcome::failed) {
      status = status_error;
      break;
    }
    std::fprintf(streams.progress, "Writing record %d %ld bytes (%ld%%)\n", text_records,
                 static_cast<long>(filled), static_cast<long>(compressed * 100 / filled));
    ++text_records;
    text_length += static_cast<std::uint32_t>(filled);
  }

  bool fatal = false;
  if (!container.finish(text_length, static_cast<std::uint16_t>(text_records), streams.progress,
                        fatal)) {
    return fatal ? status_fatal : status_error;
  }
  std::fprintf(streams.report, "Wrote header plus %d data record(s)\n", text_records);
  return status;
}

}  // namespace textpress
