// The doc encoding run, step by step.
#include "builders/textpress/encoding_run.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "builders/textpress/cleaned_source.h"
#include "builders/textpress/compress_record.h"
#include "formats/big_endian.h"

namespace textpress {
namespace {

constexpr std::size_t doc_header_size = 16;
constexpr std::uint16_t compressed_doc = 2;

// Counts raw bytes, before CR LF pairs shrink and NULs are dropped, so the figure is provisional.
// A failed seek or tell counts as size 0. The final seek puts the source back at its start for the
// reading that follows.
std::uint32_t estimate_text_length(std::FILE* source, std::size_t tag_length) {
  long size = 0;
  if (std::fseek(source, 0, SEEK_END) == 0) size = std::ftell(source);
  std::fseek(source, 0, SEEK_SET);
  return static_cast<std::uint32_t>((size < 0 ? 0 : size) + tag_length);
}

// Fields are big-endian at offsets 0, 4, 8 and 10, and the zero fill supplies the rest of the 16
// bytes.
std::string doc_header_record(std::uint32_t text_length, std::uint16_t text_records) {
  std::string record(doc_header_size, '\0');
  formats::store_u16_be(&record[0], compressed_doc);
  formats::store_u32_be(&record[4], text_length);
  formats::store_u16_be(&record[8], text_records);
  formats::store_u16_be(&record[10], record_text_size);
  return record;  // spare and current position stay 0
}

// One piece of cleaned text and, once compressed, its record.
struct Piece {
  unsigned char text[record_text_size];
  std::size_t filled = 0;
  std::string record;
};

// Records do not depend on each other, so a batch is compressed on several
// cores; the bytes are those one core would make. 256 pieces (1 MiB of text)
// keep the threads busy without holding much of the source at once.
constexpr std::size_t batch_pieces = 256;

void compress_piece(Piece& piece) {
  // Holds twice a full piece, the room the compressor asks for. Being local, it gives each worker
  // thread its own buffer.
  unsigned char tokens[token_buffer_size];
  std::size_t compressed = compress_record(tokens, piece.text, piece.filled);
  piece.record.assign(reinterpret_cast<char*>(tokens), compressed);
}

void compress_batch(std::vector<Piece>& batch, std::size_t count) {
  // The core count may be reported as 0, hence the floor of 1. With 8 or more cores, 15 pieces
  // give 15 / 16 + 1 = 1 worker, 16 give 2, and a full batch of 256 is capped at 8.
  std::size_t workers = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
  workers = std::min(workers, count / 16 + 1);  // a short text is not worth a thread
  if (workers <= 1) {
    for (std::size_t i = 0; i < count; ++i) compress_piece(batch[i]);
    return;
  }
  std::vector<std::thread> threads;
  for (std::size_t w = 0; w < workers; ++w) {
    threads.emplace_back([&batch, count, workers, w] {
      // Worker w takes pieces w, w + workers and so on, so no two threads touch the same piece and
      // no lock is needed.
      for (std::size_t i = w; i < count; i += workers) compress_piece(batch[i]);
    });
  }
  // The threads refer to the caller's batch, and the records are read right after this returns, so
  // all must have ended.
  for (std::thread& thread : threads) thread.join();
}

int status_of(AddOutcome outcome) {
  return outcome == AddOutcome::fatal ? status_fatal : status_error;
}

}  // namespace

// The header record goes in first with estimated figures, then batches are filled in order,
// compressed in parallel and added in order. Finishing the container replaces the estimates with
// the real totals.
int encode_document(std::FILE* source, std::string_view lock_tag, LockMode lock_mode,
                    DocContainer& container, const RunStreams& streams) {
  std::uint32_t estimate = estimate_text_length(source, lock_tag.size());
  AddOutcome outcome = container.add_record(
      0, doc_header_record(estimate, static_cast<std::uint16_t>((estimate + 4095) / 4096)),
      streams.progress);
  if (outcome != AddOutcome::added) return status_of(outcome);

  CleanedSource cleaned(source, lock_mode != LockMode::none);
  std::vector<Piece> batch(batch_pieces);
  int text_records = 0;
  std::uint32_t text_length = 0;
  int status = status_ok;
  std::size_t tag_length = std::min(lock_tag.size(), record_text_size);
  // The tag opens the first piece as it is, outside the cleaning and scrambling. A tag longer than
  // one piece is cut to 4096 bytes.
  std::memcpy(batch[0].text, lock_tag.data(), tag_length);
  for (bool more = true; more && status == status_ok;) {
    // Looked at once per batch, so a cancel takes effect after the current batch has been added.
    if (streams.cancel && streams.cancel->load()) {
      std::fputs("ERROR: the build was cancelled\n", streams.progress);
      return status_fatal;
    }
    std::size_t count = 0;
    for (; count < batch.size(); ++count) {
      // Only the very first piece starts behind the tag; later ones are filled from 0.
      std::size_t start = text_records == 0 && count == 0 ? tag_length : 0;
      batch[count].filled = cleaned.fill(batch[count].text, start, record_text_size);
      // A short last piece still counts; the next fill then returns 0 and ends the reading. With a
      // tag, the first piece is never empty, even for an empty source.
      if (batch[count].filled == 0) {
        more = false;
        break;
      }
    }
    compress_batch(batch, count);
    for (std::size_t i = 0; i < count; ++i) {
      const Piece& piece = batch[i];
      // Shifted by one because record 0 is the header.
      outcome = container.add_record(text_records + 1, piece.record, streams.progress);
      if (outcome == AddOutcome::fatal) return status_fatal;
      // Ends the loop but not the run: the container is still finished, with totals covering just
      // the records added so far.
      if (outcome == AddOutcome::failed) {
        status = status_error;
        break;
      }
      // Empty pieces never get into the count, so the division has a nonzero divisor. A full piece
      // packed into 1024 bytes shows 25%.
      std::fprintf(streams.progress, "Writing record %d %ld bytes (%ld%%)\n", text_records,
                   static_cast<long>(piece.filled),
                   static_cast<long>(piece.record.size() * 100 / piece.filled));
      ++text_records;
      text_length += static_cast<std::uint32_t>(piece.filled);
    }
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
