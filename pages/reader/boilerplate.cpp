// Boilerplate among an article's blocks. The article's leaf blocks (blocks holding no
// blocks) are read in order as short texts; a short block is judged by its words (the cue
// tables, in the languages pages are written in most), its links and its place: the run
// of blocks before the first prose and the run after the last are where bylines, dates,
// pitches and credits sit, so those rules hold at the ends only, where a story's own
// short lines are rare.
#include "pages/reader/boilerplate.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/ascii.h"

namespace pages::reader {
namespace {

// Blocks longer than these are prose, whatever their words.
constexpr std::size_t short_block = 160;
constexpr std::size_t short_end_block = 300;

// Whole blocks that label an advertisement or a break in the story.
constexpr std::string_view ad_labels[] = {
    "advertisement",
    "advertising",
    "ad",
    "sponsored",
    "sponsored content",
    "story continues below",
    "story continues below advertisement",
    "article continues below",
    "continue reading below",
    "continue reading the main story",
    "scroll to continue with content",
    "anzeige",
    "werbung",
    "publicité",
    "publicidad",
    "pubblicità",
    "reklama",
    "реклама",
    "Реклама",
    "iklan",
    "advertentie",
};

// Openings of picture credits.
constexpr std::string_view credit_openings[] = {
    "photo:",   "photos:",  "photo by", "photograph:", "image:",       "images:",
    "image by", "picture:", "credit:",  "credits:",    "photo credit", "image credit",
    "foto:",    "fotos:",   "bild:",    "(photo",      "(image",       "(credit",
};

// Openings of a line that leads in to links to other stories.
constexpr std::string_view lead_in_openings[] = {
    "read also",
    "read more",
    "also read",
    "see also",
    "related",
    "more:",
    "more on",
    "more from",
    "you may also like",
    "you might also like",
    "recommended",
    "don't miss",
    "don’t miss",
    "see more",
    "watch:",
    "watch more",
    "further reading",
    "read next",
    "up next",
    "previous article",
    "next article",
    "previous post",
    "next post",
    "previous story",
    "next story",
    "older post",
    "newer post",
    "lire aussi",
    "à lire aussi",
    "À lire aussi",
    "a lire aussi",
    "voir aussi",
    "lesen sie auch",
    "lesen sie mehr",
    "mehr zum thema",
    "auch interessant",
    "das könnte sie auch interessieren",
    "leia também",
    "leia mais",
    "veja também",
    "veja mais",
    "lee también",
    "leer más",
    "te puede interesar",
    "ver también",
    "baca juga",
    "leggi anche",
    "lees ook",
    "lees meer",
    "czytaj też",
    "czytaj także",
    "läs också",
    "les også",
    "læs også",
    "Читайте также",
    "читайте также",
    "Смотрите также",
    "смотрите также",
    "関連記事",
    "相关阅读",
    "延伸阅读",
};

// Words of the lines after a story: pitches, follow-us and contact lines, author notes,
// notices.
constexpr std::string_view end_words[] = {
    "follow us",
    "follow him",
    "follow her",
    "follow them",
    "follow me on",
    "subscribe",
    "newsletter",
    "let us know",
    "contact us",
    "email us",
    "e-mail us",
    "write to us",
    "all rights reserved",
    "©",
    "share this",
    "tags:",
    "filed under",
    "posted in",
    "more from",
    "don't miss",
    "don’t miss",
    "see more",
    "read more",
    "read next",
    "join our",
    "join the conversation",
    "click here",
    "download our",
    "our app",
    "comment policy",
    "comments are moderated",
    "community guidelines",
    "we reserve the right",
    "comments are",
    "leave a comment",
    "terms of use",
    "terms of service",
    "privacy policy",
    "is a contributor",
    "is a staff writer",
    "is a reporter",
    "is a freelance",
    "is a senior",
    "is an editor",
    "reach him at",
    "reach her at",
    "contact the author",
    "have a tip",
    "news tip",
    "got a tip",
    "we may earn",
    "may get a share",
    "affiliate link",
    "learn more",
    "more stories",
    "related stories",
    "related articles",
    "you may also like",
    "you might also like",
    "most popular",
    "most read",
    "folgen sie",
    "abonnieren",
    "suivez-nous",
    "abonnez",
    "síguenos",
    "suscríbete",
    "siga-nos",
    "ikuti kami",
    "seguici",
    "iscriviti",
    "volg ons",
    "reporting by",
    "editing by",
    "writing by",
    "additional reporting",
    "contributed to this report",
    "compiled by",
};

// Words of the lines before a story: when it was posted, how long it reads.
constexpr std::string_view start_words[] = {
    "posted",       "updated",       "published",  "min read", "minute read", "minutes read",
    "reading time", "last modified", "written by", "©",        "ago",
};

// Openings of a byline.
constexpr std::string_view byline_openings[] = {"by ",   "von ", "par ", "por ", "oleh ",
                                                "door ", "di ",  "av ",  "af ",  "from "};

// Openings of a section about the writer or the company at the end of a press release.
constexpr std::string_view about_openings[] = {"about ",    "über ",  "à propos", "a propos",
                                               "acerca de", "sobre ", "tentang "};

constexpr std::string_view month_words[] = {
    "jan",       "january",  "feb",        "february",  "mar",       "march",     "apr",
    "april",     "may",      "jun",        "june",      "jul",       "july",      "aug",
    "august",    "sep",      "sept",       "september", "oct",       "october",   "nov",
    "november",  "dec",      "december",   "januar",    "februar",   "märz",      "mai",
    "juni",      "juli",     "oktober",    "dezember",  "janvier",   "février",   "mars",
    "avril",     "juin",     "juillet",    "août",      "septembre", "octobre",   "novembre",
    "décembre",  "enero",    "febrero",    "marzo",     "abril",     "mayo",      "junio",
    "julio",     "agosto",   "septiembre", "octubre",   "noviembre", "diciembre", "janeiro",
    "fevereiro", "março",    "maio",       "junho",     "julho",     "setembro",  "outubro",
    "novembro",  "dezembro",
};

struct Block {
  int index = 0;
  GumboTag tag = GUMBO_TAG_UNKNOWN;
  std::string text;  // blanks collapsed, ASCII in lower case
  std::size_t length = 0;
  double density = 0;
  int links = 0;
  bool in_footer = false;  // inside a <footer> of the article, where notices sit at any length
};

bool is_cell(GumboTag tag) {
  return tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH || tag == GUMBO_TAG_CAPTION ||
         tag == GUMBO_TAG_PRE;
}

// The leaf blocks of the parts, in document order.
std::vector<Block> leaf_blocks(const PageTree& tree, const std::vector<int>& parts) {
  std::vector<Block> blocks;
  std::vector<char> holds_block(tree.nodes.size(), 0);
  std::vector<int> links(tree.nodes.size(), 0);
  for (int part : parts) {
    std::size_t end = subtree_end(tree, part);
    for (std::size_t i = end; i-- > static_cast<std::size_t>(part) + 1;) {
      const PageNode& node = tree.nodes[i];
      if (node.is_text || node.dropped) continue;
      links[i] += links_away(node);
      holds_block[node.parent] |=
          holds_block[i] || (is_block_tag(node.tag) && node.tag != GUMBO_TAG_BR);
      links[node.parent] += links[i];
    }
    for (std::size_t i = static_cast<std::size_t>(part); i < end; ++i) {
      const PageNode& node = tree.nodes[i];
      if (node.is_text || tree.gone(static_cast<int>(i)) || holds_block[i] ||
          !is_block_tag(node.tag) || node.tag == GUMBO_TAG_BR || node.text_length == 0)
        continue;
      Block block;
      block.index = static_cast<int>(i);
      block.tag = node.tag;
      block.text = platform::lowered_ascii(tree.text_of(block.index));
      block.length = node.text_length;
      block.density = link_density(node);
      block.links = links[i];
      for (int up = block.index; up >= 0 && !block.in_footer; up = tree.nodes[up].parent) {
        block.in_footer = tree.nodes[up].tag == GUMBO_TAG_FOOTER;
        if (up == part) break;
      }
      blocks.push_back(std::move(block));
    }
  }
  return blocks;
}

bool starts_with_any(std::string_view text, const std::string_view* begin,
                     const std::string_view* end) {
  for (; begin != end; ++begin)
    if (text.substr(0, begin->size()) == *begin) return true;
  return false;
}

bool holds_any(std::string_view text, const std::string_view* begin, const std::string_view* end) {
  for (; begin != end; ++begin)
    if (text.find(*begin) != std::string_view::npos) return true;
  return false;
}

// The text without blanks and punctuation at its ends.
std::string_view trimmed(std::string_view text) {
  auto loose = [](char c) { return c == ' ' || c == ':' || c == '.' || c == '-' || c == '|'; };
  while (!text.empty() && loose(text.front())) text.remove_prefix(1);
  while (!text.empty() && loose(text.back())) text.remove_suffix(1);
  return text;
}

int word_count(std::string_view text) {
  int words = 0;
  bool in_word = false;
  for (char c : text) {
    bool blank = c == ' ';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  return words;
}

// A word or two in capitals ("SUBSCRIBE", "WATCH NOW"), read in the original letters.
bool shouted(const PageTree& tree, const Block& block) {
  if (block.length > 40) return false;
  std::string text = tree.text_of(block.index);
  bool upper = false;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') return false;
    upper |= c >= 'A' && c <= 'Z';
  }
  return upper && word_count(text) <= 2;
}

bool dated(std::string_view text) {
  bool digit = false, numeric_date = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    digit = true;
    if (i + 2 < text.size() &&
        (text[i + 1] == '/' || text[i + 1] == '.' || text[i + 1] == ':' || text[i + 1] == '-') &&
        text[i + 2] >= '0' && text[i + 2] <= '9')
      numeric_date = true;
  }
  if (!digit) return false;
  if (numeric_date) return true;
  // A month's name beside a number ("12 May", "May 12"; not "you may need 2").
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t stop = text.find_first_of(" ,.", at);
    if (stop == std::string_view::npos) stop = text.size();
    if (stop > at) words.push_back(text.substr(at, stop - at));
    at = stop + 1;
  }
  auto number = [&](std::size_t i) {
    return i < words.size() && words[i][0] >= '0' && words[i][0] <= '9';
  };
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::string_view month : month_words)
      if (words[i] == month && (number(i + 1) || (i > 0 && number(i - 1)))) return true;
  return false;
}

bool single_link(const Block& block) {
  return block.links == 1 && block.density >= 0.85 && block.length >= 15;
}

bool ad_label(const Block& block) {
  if (block.length > 60) return false;
  std::string_view text = trimmed(block.text);
  return std::find(std::begin(ad_labels), std::end(ad_labels), text) != std::end(ad_labels);
}

bool credit(const Block& block) {
  return block.length <= short_block &&
         (starts_with_any(trimmed(block.text), std::begin(credit_openings),
                          std::end(credit_openings)) ||
          block.text.find("©") != std::string::npos);
}

bool lead_in(const Block& block) {
  if (block.length > 80) return false;
  std::string_view text = trimmed(block.text);
  return starts_with_any(text, std::begin(lead_in_openings), std::end(lead_in_openings)) ||
         (!block.text.empty() && block.text.back() == ':');
}

bool ends_sentence(std::string_view text) {
  for (std::string_view end : {".", "!", "?", "。", "！", "？"})
    if (text.size() >= end.size() && text.substr(text.size() - end.size()) == end) return true;
  return false;
}

// A line of the story's own, however short: a sentence of five words or more ("On 12 May
// the council voted.", "By noon the river had risen.").
bool sentence(std::string_view text) { return ends_sentence(text) && word_count(text) >= 5; }

bool before_story(const PageTree& tree, const Block& block) {
  if (block.length > short_block || is_cell(block.tag) || is_heading_tag(block.tag)) return false;
  std::string_view text = block.text;
  int words = word_count(text);
  bool line = !sentence(text);
  return (line && dated(text) && words <= 15) ||
         (line && words <= 12 &&
          starts_with_any(text, std::begin(byline_openings), std::end(byline_openings))) ||
         (line && words <= 15 && holds_any(text, std::begin(start_words), std::end(start_words))) ||
         block.density > 0.5 || shouted(tree, block);
}

// A label of one word, no sentence ("Comments", "Share"), in ASCII: a line of Japanese
// has no blanks either.
bool label(const Block& block) {
  if (block.length > 20 || word_count(block.text) > 1) return false;
  std::string_view text = block.text;
  if (ends_sentence(text)) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool after_story(const PageTree& tree, const Block& block) {
  if (is_cell(block.tag)) return false;
  bool notice = holds_any(block.text, std::begin(end_words), std::end(end_words));
  if (block.length > short_end_block) return notice && block.in_footer;
  return notice || label(block) || (block.length <= short_block && block.density > 0.3) ||
         is_heading_tag(block.tag) || shouted(tree, block) || credit(block) || lead_in(block);
}

void drop(PageTree& tree, Block& block) {
  tree.nodes[block.index].dropped = true;
  block.length = 0;
}

// Lines that lead in to links, and the run of single links after them; single links alone.
void drop_pointers(PageTree& tree, std::vector<Block>& blocks) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    Block& block = blocks[i];
    if (block.length == 0) continue;
    bool introduces = lead_in(block) || is_heading_tag(block.tag);
    std::size_t run = i + 1;
    while (run < blocks.size() && single_link(blocks[run])) ++run;
    if (introduces && run > i + 1) {
      for (std::size_t j = i; j < run; ++j) drop(tree, blocks[j]);
      i = run - 1;
      continue;
    }
    bool pointer = block.links >= 1 && block.density >= 0.3 && block.length <= 200 &&
                   starts_with_any(trimmed(block.text), std::begin(lead_in_openings),
                                   std::end(lead_in_openings));
    if (pointer || (single_link(block) && block.tag == GUMBO_TAG_P) || ad_label(block) ||
        credit(block))
      drop(tree, block);
  }
}

// A section about the writer or the company that ends the article ("About Acme").
void drop_about_section(PageTree& tree, std::vector<Block>& blocks) {
  std::size_t total = 0;
  for (const Block& block : blocks) total += block.length;
  std::size_t after = 0;
  for (std::size_t i = blocks.size(); i-- > 0;) {
    Block& block = blocks[i];
    after += block.length;
    if (after * 5 > total * 2) return;
    bool heading =
        is_heading_tag(block.tag) ||
        (block.length <= 60 && word_count(block.text) <= 6 && !ends_sentence(block.text));
    if (!heading ||
        !starts_with_any(block.text, std::begin(about_openings), std::end(about_openings)))
      continue;
    for (std::size_t j = i; j < blocks.size(); ++j)
      if (blocks[j].length > 0) drop(tree, blocks[j]);
    return;
  }
}

}  // namespace

void drop_boilerplate(PageTree& tree, const std::vector<int>& parts) {
  std::vector<Block> blocks = leaf_blocks(tree, parts);
  drop_pointers(tree, blocks);
  drop_about_section(tree, blocks);
  for (Block& block : blocks) {
    if (block.length == 0) continue;
    if (!before_story(tree, block)) break;
    drop(tree, block);
  }
  for (std::size_t i = blocks.size(); i-- > 0;) {
    Block& block = blocks[i];
    if (block.length == 0) continue;
    if (!after_story(tree, block)) break;
    drop(tree, block);
  }
  tree.measure();
}

}  // namespace pages::reader
