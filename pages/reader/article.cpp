// Article scoring. Every block holding no blocks, and the bare text of a block that does,
// scores by its text (length, commas, low link density) and hands its score to its
// parent, half to its grandparent, less further up; an element's own score starts from
// its tag and its class and id hints. The best element, moved up while its parent holds
// about as much, and widened to an ancestor that adds chunks of prose, is the article;
// its siblings join when they score near it or read as paragraphs. The page's JSON-LD
// article body, when it has one, picks the element whose words match it best instead.
// What is inside the article but not of it is then dropped: link rows and cards, other
// stories, and (boilerplate.h) the short blocks at its ends.
#include "pages/reader/article.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "pages/reader/boilerplate.h"
#include "platform/ascii.h"

namespace pages::reader {
namespace {

// An ancestor holds the article when the prose it adds outweighs six times the other
// text (captions, bylines, a stray teaser) it brings along.
constexpr double other_weight = 6.0;
// ...and when it adds this much prose at least: a chunk of an article, not its standfirst.
constexpr double least_added_prose = 250.0;
constexpr double least_added_share = 0.2;

// Class and id hints are read word by word: a class name splits at '-' and '_'
// ("article__caption" is the words "article" and "caption"). A word names a part that is
// not the article when it holds one of the stems ("comments", "newscaption") or is one of
// the short words ("ad", not "head"), and names the article when it starts with one of
// its stems ("articlebody", not "subarticle"). Within one class name
// a word of the parts that are not the article wins ("article__caption" is a caption,
// "post-footer" a footer); across class names a word of the article keeps an element
// ("main-content has-sidebar").
struct HintWords {
  bool anywhere;  // a stem matches anywhere in a word, not at its start only
  const std::string_view* stems_begin;
  const std::string_view* stems_end;
  const std::string_view* words_begin;
  const std::string_view* words_end;
};

// The parts of a page that are not its article.
constexpr std::string_view unlikely_stems[] = {
    "comment",       "sidebar",     "share",      "sharing",    "related",    "footer",
    "promo",         "advert",      "banner",     "cookie",     "consent",    "newsletter",
    "subscri",       "popup",       "modal",      "breadcrumb", "pagination", "pager",
    "widget",        "sponsor",     "outbrain",   "taboola",    "recommend",  "signup",
    "login",         "masthead",    "toolbar",    "disqus",     "respond",    "reply",
    "replies",       "navbar",      "navigation", "rating",     "popular",    "trending",
    "teaser",        "byline",      "dateline",   "caption",    "credit",     "print",
    "paywall",       "hidden",      "offscreen",  "slider",     "carousel",   "author",
    "timestamp",     "standfirst",  "kicker",     "eyebrow",    "tooltip",    "hovercard",
    "complementary", "contentinfo",
};
constexpr std::string_view unlikely_whole_words[] = {
    "ad",         "ads",   "nav",      "menu",    "meta",    "aside",  "header",   "tools",
    "bio",        "more",  "search",   "skip",    "sr",      "prev",   "previous", "next",
    "follow",     "icons", "buttons",  "tags",    "tag",     "topics", "keywords", "category",
    "categories", "date",  "time",     "dek",     "dialog",  "alert",  "promoted", "top",
    "bottom",     "deck",  "subtitle", "summary", "excerpt",
};
constexpr HintWords unlikely_hints = {true, std::begin(unlikely_stems), std::end(unlikely_stems),
                                      std::begin(unlikely_whole_words),
                                      std::end(unlikely_whole_words)};
// Comment threads, which every attempt leaves out (a short post's thread can outweigh it).
constexpr std::string_view thread_stems[] = {"comment", "disqus", "respond", "reply", "replies"};
constexpr HintWords thread_hints = {true, std::begin(thread_stems), std::end(thread_stems), nullptr,
                                    nullptr};
// The article.
constexpr std::string_view likely_stems[] = {"article", "body",  "content", "entry", "main",
                                             "post",    "story", "text",    "blog",  "prose"};
constexpr std::string_view likely_whole_words[] = {"page"};
constexpr HintWords likely_hints = {false, std::begin(likely_stems), std::end(likely_stems),
                                    std::begin(likely_whole_words), std::end(likely_whole_words)};

bool word_matches(std::string_view word, const HintWords& hints) {
  for (const std::string_view* stem = hints.stems_begin; stem != hints.stems_end; ++stem)
    if (hints.anywhere ? word.find(*stem) != std::string_view::npos
                       : word.substr(0, stem->size()) == *stem)
      return true;
  for (const std::string_view* whole = hints.words_begin; whole != hints.words_end; ++whole)
    if (word == *whole) return true;
  return false;
}

// Calls `visit(name)` for each blank-separated class name (or id) of the hints.
template <typename Visit>
bool any_name(std::string_view hints, Visit visit) {
  std::size_t at = 0;
  while (at < hints.size()) {
    std::size_t stop = hints.find(' ', at);
    if (stop == std::string_view::npos) stop = hints.size();
    if (stop > at && visit(hints.substr(at, stop - at))) return true;
    at = stop + 1;
  }
  return false;
}

bool name_has(std::string_view name, const HintWords& hints) {
  std::size_t at = 0;
  while (at < name.size()) {
    std::size_t stop = name.find_first_of("-_", at);
    if (stop == std::string_view::npos) stop = name.size();
    if (stop > at && word_matches(name.substr(at, stop - at), hints)) return true;
    at = stop + 1;
  }
  return false;
}

bool unlikely(std::string_view hints) {
  return any_name(hints, [](std::string_view name) { return name_has(name, unlikely_hints); });
}

bool likely(std::string_view hints) {
  return any_name(hints, [](std::string_view name) {
    return name_has(name, likely_hints) && !name_has(name, unlikely_hints);
  });
}

bool thread(std::string_view hints) {
  return any_name(hints, [](std::string_view name) { return name_has(name, thread_hints); });
}

int hint_weight(const PageNode& node) {
  if (node.itemprop == "articlebody" || node.itemprop == "text") return 40;
  int weight = 0;
  if (likely(node.hints)) weight += 25;
  if (unlikely(node.hints)) weight -= 25;
  return weight;
}

int tag_weight(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_ARTICLE:
      return 10;
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_SECTION:
      return 5;
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_BLOCKQUOTE:
      return 3;
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_FORM:
      return -3;
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_TH:
      return -5;
    default:
      return 0;
  }
}

// Parts of a page that are never its article, whatever their hints.
bool never_article(const PageNode& node, bool in_article) {
  switch (node.tag) {
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_FIGCAPTION:  // a caption, as blocks whose classes say "caption" are
      return true;
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_HEADER: {
      // A header or footer inside the article (its lead, its notes) may stay unless short.
      return !in_article || node.text_length < 200;
    }
    default:
      return false;
  }
}

bool keeps_whole(GumboTag tag) {
  return tag == GUMBO_TAG_HTML || tag == GUMBO_TAG_BODY || tag == GUMBO_TAG_ARTICLE ||
         tag == GUMBO_TAG_MAIN;
}

// First cleaning: the page's frame, and (when `strict`) whatever its hints call unlikely.
void drop_frame(PageTree& tree, bool strict) {
  std::vector<bool> in_article(tree.nodes.size(), false);  // below an <article>
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    PageNode& node = tree.nodes[i];
    if (node.parent >= 0)
      in_article[i] = in_article[node.parent] || tree.nodes[node.parent].tag == GUMBO_TAG_ARTICLE;
    if (node.is_text || node.dropped) continue;
    if (never_article(node, in_article[i])) {
      node.dropped = true;
    } else if (!keeps_whole(node.tag) && node.itemprop != "articlebody" &&
               (strict ? unlikely(node.hints) : thread(node.hints)) && !likely(node.hints)) {
      node.dropped = true;
    }
  }
  tree.measure();
}

bool contains_blocks(const PageTree& tree, const PageNode& node) {
  for (int child : node.children) {
    const PageNode& c = tree.nodes[child];
    if (!c.is_text && !c.dropped && is_block_tag(c.tag) && c.tag != GUMBO_TAG_BR) return true;
  }
  return false;
}

// A block scores as a paragraph when it holds no blocks: a <blockquote> or a <td> holding
// paragraphs passes their scores on instead, so their prose counts once.
bool paragraph_like(const PageTree& tree, const PageNode& node) {
  switch (node.tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
      return true;
    case GUMBO_TAG_TD:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_DD:
      return !contains_blocks(tree, node);
    default:
      return false;
  }
}

// Text measures of a paragraph, or of the loose text of a block that also holds blocks.
struct TextMeasures {
  std::size_t text = 0;
  std::size_t links = 0;
  int commas = 0;
};

double paragraph_score(const TextMeasures& measures) {
  double density = measures.text == 0 ? 0.0 : static_cast<double>(measures.links) / measures.text;
  double score = 1.0 + measures.commas + std::min(measures.text / 100.0, 3.0);
  return score * (1.0 - density);
}

// Blocks whose text between their blocks is read as paragraphs of their own (an article of
// bare text between <br>s in a <div> that also holds a heading or a picture's frame).
bool holds_loose_text(GumboTag tag) {
  return tag == GUMBO_TAG_DIV || tag == GUMBO_TAG_SECTION || tag == GUMBO_TAG_ARTICLE ||
         tag == GUMBO_TAG_TD || tag == GUMBO_TAG_BLOCKQUOTE || tag == GUMBO_TAG_MAIN ||
         tag == GUMBO_TAG_BODY;
}

TextMeasures loose_text(const PageTree& tree, const PageNode& node) {
  TextMeasures measures{node.text_length, node.link_length, node.commas};
  for (int child : node.children) {
    const PageNode& c = tree.nodes[child];
    if (c.is_text || c.dropped || !is_block_tag(c.tag)) continue;
    measures.text -= c.text_length;
    measures.links -= c.link_length;
    measures.commas -= c.commas;
  }
  return measures;
}

struct Scores {
  std::unordered_map<int, double> of;  // scored elements only
  std::vector<std::size_t> prose;      // by node: text of its paragraphs with few links
};

Scores score_paragraphs(const PageTree& tree) {
  Scores scores;
  scores.prose.assign(tree.nodes.size(), 0);
  auto start = [&](int index) -> double& {
    auto [it, made] = scores.of.try_emplace(index, 0.0);
    if (made) it->second = tag_weight(tree.nodes[index].tag) + hint_weight(tree.nodes[index]);
    return it->second;
  };
  // A paragraph hands its score to its parent, half to its grandparent, less further up;
  // loose text hands it to its own block first.
  auto hand_up = [&](int from, double score) {
    int level = 0;
    for (int up = from; up >= 0 && level < 5; up = tree.nodes[up].parent, ++level) {
      if (tree.nodes[up].tag == GUMBO_TAG_HTML) break;
      double share = level == 0 ? 1.0 : level == 1 ? 0.5 : 1.0 / (level * 3);
      start(up) += score * share;
    }
  };
  std::vector<std::size_t> own_prose(tree.nodes.size(), 0);
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const PageNode& node = tree.nodes[i];
    if (node.is_text || node.text_length < 25 || tree.gone(static_cast<int>(i))) continue;
    TextMeasures measures;
    int from = node.parent;
    if (paragraph_like(tree, node)) {
      measures = {node.text_length, node.link_length, node.commas};
    } else if (holds_loose_text(node.tag)) {
      measures = loose_text(tree, node);
      from = static_cast<int>(i);
      if (measures.text < 25) continue;
    } else {
      continue;
    }
    if (measures.links * 10 < measures.text * 3) own_prose[i] = measures.text;
    hand_up(from, paragraph_score(measures));
  }
  for (std::size_t i = tree.nodes.size(); i-- > 1;) {
    scores.prose[i] += own_prose[i];
    if (tree.nodes[i].parent >= 0) scores.prose[tree.nodes[i].parent] += scores.prose[i];
  }
  for (auto& [index, score] : scores.of) score *= 1.0 - link_density(tree.nodes[index]);
  return scores;
}

double score_of(const Scores& scores, int index) {
  auto found = scores.of.find(index);
  return found == scores.of.end() ? 0.0 : found->second;
}

// The best element; moved up while the parent scores near it, since an article's text is
// often split among a few sibling blocks.
int best_element(const PageTree& tree, const Scores& scores) {
  int best = -1;
  double top = 0;
  for (const auto& [index, score] : scores.of)
    if (score > top || (score == top && index < best)) {
      top = score;
      best = index;
    }
  if (best < 0) return -1;
  for (int up = tree.nodes[best].parent; up >= 0 && tree.nodes[up].tag != GUMBO_TAG_HTML;
       up = tree.nodes[up].parent) {
    double score = score_of(scores, up);
    if (score < top * 0.8) break;
    best = up;
  }
  return best;
}

std::size_t prose_of(const Scores& scores, int index) { return scores.prose[index]; }

// An article cut into chunks (a block per few paragraphs, each in its own frame) is held
// by an ancestor of the best element: the one with the most prose over other text, when
// it adds chunks of prose, not a standfirst or a teaser or two beside the story.
int article_holder(const PageTree& tree, const Scores& scores, int best) {
  auto worth = [&](int index) {
    double prose = static_cast<double>(prose_of(scores, index));
    return prose - (static_cast<double>(tree.nodes[index].text_length) - prose) * other_weight;
  };
  int holder = best;
  double most = worth(best);
  for (int up = tree.nodes[best].parent; up >= 0 && tree.nodes[up].tag != GUMBO_TAG_HTML;
       up = tree.nodes[up].parent) {
    double value = worth(up);
    double held = static_cast<double>(prose_of(scores, holder));
    double added = static_cast<double>(prose_of(scores, up)) - held;
    if (value > most && added >= std::max(least_added_prose, held * least_added_share)) {
      most = value;
      holder = up;
    }
  }
  return holder;
}

bool reads_as_paragraph(const PageNode& node) {
  if (node.tag != GUMBO_TAG_P) return false;
  double density = link_density(node);
  return (node.text_length > 80 && density < 0.25) || (node.text_length > 0 && density == 0.0);
}

std::vector<int> with_siblings(const PageTree& tree, const Scores& scores, int best) {
  int parent = tree.nodes[best].parent;
  if (parent < 0 || tree.nodes[best].tag == GUMBO_TAG_BODY) return {best};
  double threshold = std::max(10.0, score_of(scores, best) * 0.2);
  std::vector<int> parts;
  for (int sibling : tree.nodes[parent].children) {
    const PageNode& node = tree.nodes[sibling];
    if (node.dropped || node.is_text) continue;
    double bonus = !node.hints.empty() && node.hints == tree.nodes[best].hints
                       ? score_of(scores, best) * 0.2
                       : 0.0;
    if (sibling == best || score_of(scores, sibling) + bonus >= threshold ||
        reads_as_paragraph(node))
      parts.push_back(sibling);
  }
  return parts;
}

bool is_subheading(GumboTag tag) {
  return tag == GUMBO_TAG_H2 || tag == GUMBO_TAG_H3 || tag == GUMBO_TAG_H4;
}

// Counts over the article's nodes, taken in two passes over them before each cleaning.
struct Below {
  std::vector<int> links;            // <a> elements in the subtree
  std::vector<int> linked_headings;  // headings that are links (teasers' titles)
  std::vector<char> in_paragraph;    // an inline element inside a <p>
};

Below count_below(const PageTree& tree, const std::vector<int>& parts) {
  Below below;
  below.links.assign(tree.nodes.size(), 0);
  below.linked_headings.assign(tree.nodes.size(), 0);
  below.in_paragraph.assign(tree.nodes.size(), 0);
  for (int part : parts) {
    std::size_t begin = static_cast<std::size_t>(part), end = subtree_end(tree, part);
    for (std::size_t i = end; i-- > begin;) {
      const PageNode& node = tree.nodes[i];
      if (node.is_text || node.dropped) continue;
      below.links[i] += node.tag == GUMBO_TAG_A;
      below.linked_headings[i] +=
          is_subheading(node.tag) && node.text_length > 0 && link_density(node) > 0.8;
      if (i == begin) continue;
      below.links[node.parent] += below.links[i];
      below.linked_headings[node.parent] += below.linked_headings[i];
    }
    for (std::size_t i = begin + 1; i < end; ++i) {
      const PageNode& parent = tree.nodes[tree.nodes[i].parent];
      below.in_paragraph[i] =
          parent.tag == GUMBO_TAG_P ||
          (!is_block_tag(parent.tag) && below.in_paragraph[tree.nodes[i].parent]);
    }
  }
  return below;
}

// Lines that send the reader to another story ("Related: ...", "Read more: ...").
constexpr std::string_view pointer_openings[] = {
    "related:", "read more:", "read also:", "see also:", "more:", "also read:"};

bool points_elsewhere(const PageTree& tree, int index) {
  std::string opening = platform::lowered_ascii(tree.text_of(index).substr(0, 12));
  for (std::string_view words : pointer_openings)
    if (opening.rfind(words, 0) == 0) return true;
  return false;
}

// Inside the article: what its hints or its links call a teaser, a share row, a list of
// related links.
bool clutter(const PageTree& tree, const Below& below, int index, std::size_t article_length) {
  const PageNode& node = tree.nodes[index];
  switch (node.tag) {
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_P:
      break;
    default:
      return false;
  }
  if (node.itemprop == "articlebody") return false;
  if (unlikely(node.hints) && !likely(node.hints) && node.text_length * 2 < article_length)
    return true;
  double density = link_density(node);
  if (node.tag == GUMBO_TAG_P)  // a row of links ("Home | Archive | Write to us"), a pointer
    return (density > 0.7 && below.links[index] >= 3) ||
           (density >= 0.5 && points_elsewhere(tree, index));
  if (node.tag == GUMBO_TAG_H2 || node.tag == GUMBO_TAG_H3 || node.tag == GUMBO_TAG_H4)
    return false;
  bool listing = node.tag == GUMBO_TAG_UL || node.tag == GUMBO_TAG_OL;
  if (density > (listing ? 0.6 : 0.5) && node.text_length * 4 < article_length) return true;
  // a grid of teasers: cards under linked titles, with a line of teaser text each
  if (below.linked_headings[index] >= 3 && density > 0.25 && node.text_length * 2 < article_length)
    return true;
  return node.text_length == 0;
}

// A piece of a paragraph that is a card of links (an author's pop-up card with the
// author's pages): the paragraph is judged without it.
bool link_card(const PageTree& tree, const Below& below, int index) {
  const PageNode& node = tree.nodes[index];
  if (node.is_text || node.dropped || node.tag == GUMBO_TAG_A || is_block_tag(node.tag) ||
      node.hints.empty() || node.text_length < 20)
    return false;
  return below.in_paragraph[index] && below.links[index] >= 2 && link_density(node) > 0.6;
}

// Another story's <article> inside the article: a teaser under a linked heading, or mostly
// links.
bool other_story(const PageTree& tree, const Below& below, int index, std::size_t article_length) {
  const PageNode& node = tree.nodes[index];
  if (node.tag != GUMBO_TAG_ARTICLE || node.text_length * 2 >= article_length) return false;
  return link_density(node) > 0.3 || below.linked_headings[index] > 0;
}

void drop_clutter(PageTree& tree, const std::vector<int>& parts) {
  std::size_t length = 0;
  for (int part : parts) length += tree.nodes[part].text_length;
  Below below = count_below(tree, parts);
  for (int part : parts) {
    std::size_t end = subtree_end(tree, part);
    for (std::size_t i = static_cast<std::size_t>(part) + 1; i < end; ++i)
      if (link_card(tree, below, static_cast<int>(i))) tree.nodes[i].dropped = true;
  }
  tree.measure();
  below = count_below(tree, parts);
  for (int part : parts) {
    std::size_t end = subtree_end(tree, part);
    for (std::size_t i = static_cast<std::size_t>(part) + 1; i < end; ++i) {
      PageNode& node = tree.nodes[i];
      if (!node.is_text && !node.dropped &&
          (clutter(tree, below, static_cast<int>(i), length) ||
           other_story(tree, below, static_cast<int>(i), length)))
        node.dropped = true;
    }
  }
  tree.measure();
}

// How alike two texts are by their words (F1 over word counts).
double word_match(const std::unordered_map<std::string, int>& wanted, std::size_t wanted_total,
                  const std::vector<std::string>& words) {
  if (words.empty() || wanted_total == 0) return 0.0;
  std::unordered_map<std::string, int> seen;
  std::size_t common = 0;
  for (const std::string& word : words) {
    auto found = wanted.find(word);
    if (found != wanted.end() && seen[word]++ < found->second) ++common;
  }
  double precision = static_cast<double>(common) / words.size();
  double recall = static_cast<double>(common) / wanted_total;
  return common == 0 ? 0.0 : 2 * precision * recall / (precision + recall);
}

// The element whose words best match the JSON-LD article body, with its match.
std::pair<int, double> matching_element(const PageTree& tree, const Scores& scores,
                                        const std::string& body) {
  std::vector<std::string> body_words = words_of(body);
  std::unordered_map<std::string, int> wanted;
  for (const std::string& word : body_words) ++wanted[word];
  std::vector<std::pair<double, int>> ranked;
  for (const auto& [index, score] : scores.of) ranked.emplace_back(score, index);
  std::sort(ranked.rbegin(), ranked.rend());
  if (ranked.size() > 40) ranked.resize(40);
  std::pair<int, double> best{-1, 0.0};
  for (const auto& [score, index] : ranked) {
    double match = word_match(wanted, body_words.size(), words_of(tree.text_of(index)));
    if (match > best.second) best = {index, match};
  }
  return best;
}

Article measured(const PageTree& tree, std::vector<int> parts) {
  Article article;
  for (int part : parts) {
    article.text_length += tree.nodes[part].text_length;
    article.link_length += tree.nodes[part].link_length;
  }
  article.parts = std::move(parts);
  return article;
}

Article attempt(PageTree& tree, const PageData& data, bool strict) {
  for (PageNode& node : tree.nodes) node.dropped = false;
  drop_frame(tree, strict);
  Scores scores = score_paragraphs(tree);
  int best = best_element(tree, scores);
  if (!data.article_body.empty()) {
    auto [element, match] = matching_element(tree, scores, data.article_body);
    if (element >= 0 && match >= 0.6) {
      drop_clutter(tree, {element});
      drop_boilerplate(tree, {element});
      return measured(tree, {element});
    }
  }
  if (best < 0) return {};
  best = article_holder(tree, scores, best);
  std::vector<int> parts = with_siblings(tree, scores, best);
  drop_clutter(tree, parts);
  drop_boilerplate(tree, parts);
  return measured(tree, std::move(parts));
}

}  // namespace

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || byte >= 0x80) {
      word += c;
    } else if (c >= 'A' && c <= 'Z') {
      word += static_cast<char>(c - 'A' + 'a');
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

Article find_article(PageTree& tree, const PageData& data) {
  Article article = attempt(tree, data, true);
  // Hints mislead on some pages (a whole page in a "content-sidebar" frame): without them.
  if (article.text_length < 500) {
    Article second = attempt(tree, data, false);
    if (second.text_length > article.text_length) return second;
    attempt(tree, data, true);  // back to the first attempt's marks
  }
  return article;
}

}  // namespace pages::reader
