// The nearest known word by edit distance, with adjacent swaps counted as one edit.
#include "platform/closest_word.h"

#include <algorithm>

#include "platform/ascii.h"

namespace platform {
namespace {

// Optimal string alignment distance over ASCII-lowered texts: insertions, deletions,
// substitutions and swaps of two neighbouring letters each cost one.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t cost = to_lower_ascii(a[i - 1]) == to_lower_ascii(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && to_lower_ascii(a[i - 1]) == to_lower_ascii(b[j - 2]) &&
          to_lower_ascii(a[i - 2]) == to_lower_ascii(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

std::size_t letters(std::string_view word) {
  std::size_t start = word.find_first_not_of("-/");
  return start == std::string_view::npos ? 0 : word.size() - start;
}

}  // namespace

std::optional<std::string> closest_word(std::string_view typed,
                                        const std::vector<std::string>& known) {
  std::size_t typed_letters = letters(typed);
  if (typed_letters == 0) return std::nullopt;
  // A unique start: "--ver" for "--version".
  const std::string* started = nullptr;
  std::size_t starts = 0;
  for (const std::string& word : known) {
    if (word == typed) continue;  // a known word given in the wrong place is not a slip
    if (starts_with_ignoring_ascii_case(word, typed)) {
      started = &word;
      ++starts;
    }
  }
  if (starts == 1) return *started;

  std::size_t limit = std::max<std::size_t>(1, typed_letters / 3);
  const std::string* best = nullptr;
  std::size_t best_distance = 0;
  for (const std::string& word : known) {
    if (word == typed) continue;
    std::size_t distance = edit_distance(typed, word);
    if (distance > limit || distance >= typed_letters) continue;
    if (!best || distance < best_distance) {
      best = &word;
      best_distance = distance;
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

std::string did_you_mean(std::string_view typed, const std::vector<std::string>& known) {
  std::optional<std::string> word = closest_word(typed, known);
  return word ? "; did you mean " + *word + "?" : "";
}

}  // namespace platform
