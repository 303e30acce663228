// Prose from a fixed vocabulary with sentences and paragraphs, so matches are as common
// and as varied as in ordinary text.
#include "bench/textpress/sample_text.h"

#include <iterator>
#include <random>

namespace textpress_bench {

// Makes inputs that come out the same for the same size and seed: each call has its own
// std::mt19937, whose sequence the standard fixes, and takes its numbers directly. Prose grows
// word by word, with two counters deciding where sentences and paragraphs end, and is then cut to
// size; the other two fill a string of the requested length.
std::string generated_prose(std::size_t size, unsigned seed) {
  static const char* const words[] = {
      "the",     "harbour",  "light",   "turned",  "slowly",     "across",   "water",   "and",
      "she",     "watched",  "from",    "kitchen", "window",     "while",    "kettle",  "boiled",
      "letter",  "brother",  "orchard", "apples",  "rain",       "lane",     "stream",  "pear",
      "tree",    "gate",     "wind",    "wood",    "shelf",      "summers",  "fishing", "boat",
      "engine",  "master",   "steps",   "lantern", "notebook",   "name",     "time",    "sea",
      "record",  "home",     "salt",    "smoke",   "rope",       "radio",    "dance",   "tune",
      "dog",     "of",       "a",       "to",      "in",         "was",      "it",      "that",
      "had",     "with",     "for",     "on",      "as",         "at",       "by",      "evening",
      "village", "remember", "green",   "white",   "breakwater", "beam",     "floor",   "house",
      "street",  "years",    "moment",  "small",   "things",     "together", "morning", "spring",
      "roads"};
  std::mt19937 random(seed);
  std::string text;
  // The loop overshoots by at most 15 bytes, for "breakwater", a full stop and a paragraph break,
  // so the text never reallocates.
  text.reserve(size + 32);
  int in_sentence = 0, in_paragraph = 0;
  while (text.size() < size) {
    std::string word = words[random() % std::size(words)];
    if (in_sentence == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    text += word;
    // The limit is drawn anew after each word; a sentence has 7 to 18 words.
    if (++in_sentence > 6 + static_cast<int>(random() % 12)) {
      text += random() % 5 == 0 ? "," : ".";
      in_sentence = 0;
      // Likewise, a paragraph holds 5 to 8 sentences.
      if (++in_paragraph > 4 + static_cast<int>(random() % 4)) {
        text += "\r\n\r\n";
        in_paragraph = 0;
        // Skips the space below, so no paragraph begins with one.
        continue;
      }
    }
    text += ' ';
  }
  // The cut may fall inside a word.
  text.resize(size);
  return text;
}

std::string repeated_byte(std::size_t size) { return std::string(size, 'a'); }

std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

}  // namespace textpress_bench
