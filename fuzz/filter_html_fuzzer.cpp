// filter_html over any page, in the page clipper's build (link recording on, with a link
// list file and the page's base address) and in each site clipper's build with tables
// shaped like that clipper's: end markers, replacements that grow and shrink the text,
// and skips. The first two bytes choose the build and the call; the rest is the page.
// The link list must come out well formed: LINK or DUPE lines each followed by a NAME
// line, every line within the list's line limit, names cut to their limit, addresses
// without blanks or control characters, each LINK address once, one LINK per new link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/ascii.h"
#include "plugins/catalogclip/filter_settings.h"
#include "plugins/common/filter_html.h"
#include "plugins/common/filter_settings.h"
#include "plugins/common/link_recorder.h"
#include "plugins/newsclip/filter_settings.h"
#include "plugins/pagegrab/filter_settings.h"
#include "plugins/routeclip/filter_settings.h"
#include "plugins/skyclip/filter_settings.h"
#include "plugins/tickerclip/filter_settings.h"

namespace {

// A list holding just its terminator, as distinct from the null list pointers in the first row of
// the builds table.
const char* const no_entries[] = {nullptr};

const char* const quotes_end_markers[] = {"Download to Spreadsheet", nullptr};
// Entries go in twos, a text and then what replaces it, and the null pointer ends the list. An
// entry added without its partner would shift the roles of those after it.
const char* const quotes_replacements[] = {"\x07", "", ">, <", "><", ">Chart<", "><", nullptr};

const char* const directions_replacements[] = {">Map<", "><",     "<td", "<--",  "&nbsp<",
                                               " <",    "revise", "<p>", nullptr};

const char* const weather_end_markers[] = {"Get more forecasts:", "<!-- insert", nullptr};
const char* const weather_skips[] = {"<a ", "</a>", "id=\"locallinker\">", "</TABLE", nullptr};
const char* const weather_replacements[] = {"Feels Like<BR>",    "",      "&gt;", "",
                                            "<TD colspan=\"2\"", "<nuke", nullptr};

const char* const catalog_replacements[] = {"<div class=\"order\">",
                                            "<p>",
                                            "<div class=\"title\">",
                                            "- ",
                                            "| Downloads: ",
                                            "<BR>Downloads: ",
                                            "center\">1<",
                                            "\"><HRULE><HEADER TEXT=\"1\"><",
                                            nullptr};
// Skips go in twos as well: where a skipped stretch starts, then where it ends.
const char* const catalog_skips[] = {"<td nowrap", "</td>", "<td align=left", "</td>", nullptr};

const char* const news_end_markers[] = {"<!-- end news", nullptr};
const char* const news_replacements[] = {"<font", "<--", "<p><p>", "<p>", nullptr};
const char* const news_skips[] = {"<script", "</script>", nullptr};

struct SiteBuild {
  const plugin::FilterSettings* settings;
  const char* const* end_markers;
  const char* const* replacements;
  const char* const* skips;
};

// The input's low bits index this table, so reordering or inserting rows changes which build a
// saved input runs.
const SiteBuild builds[] = {
    {&pagegrab::filter_settings, nullptr, nullptr, nullptr},
    {&routeclip::filter_settings, no_entries, directions_replacements, no_entries},
    {&catalogclip::filter_settings, no_entries, catalog_replacements, catalog_skips},
    {&tickerclip::filter_settings, quotes_end_markers, quotes_replacements, no_entries},
    {&newsclip::filter_settings, news_end_markers, news_replacements, news_skips},
    {&skyclip::filter_settings, weather_end_markers, weather_replacements, weather_skips},
};
constexpr std::size_t build_count = sizeof builds / sizeof builds[0];

const char* const end_marker_choices[] = {nullptr, "", "</TITLE", "</body>", "<!--end-->"};

// The two bytes are spread over the call's fields bit by bit. In choice, the low three bits have
// already picked the build, 0x08 picks plain output over doc markup, and the high four pick the
// end marker. Changing a mask changes what existing inputs exercise.
plugin::FilterCall call_for(const SiteBuild& build, std::uint8_t choice, std::uint8_t detail) {
  bool doc_markup = (choice & 0x08) == 0;
  plugin::FilterCall call;
  // The high four bits give 0 to 15, folded onto the five choices: 0x70 gives 7 % 5 = 2, the
  // "</TITLE" marker.
  call.end_marker = end_marker_choices[(choice >> 4) % 5];
  // The count runs from -1 to 3, so zero and negative counts are tried too: detail 0x04 gives 0 -
  // 1 = -1, and 0x07 gives 3 - 1 = 2.
  call.count = (detail & 0x03) + ((detail & 0x04) ? -1 : 0);
  call.rule_text = doc_markup ? "<HRULE>" : "     \x97\x97\x97\x97\x97\r\n";
  call.heading_start = doc_markup ? "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"" : "";
  call.heading_end = doc_markup ? "\">" : "\r\n";
  call.heading_continuation = doc_markup ? "\">\r\n<HEADER STYLE=UNDERLINED TEXT=\"" : "";
  call.wrap_width = (detail & 0x08) ? 20 : (doc_markup ? 60 : 10000);
  call.wrap_text = (detail & 0x10) ? "\r\n" : nullptr;
  call.end_markers = build.end_markers;
  call.replacements = build.replacements;
  call.skips = build.skips;
  // Bit 0x80 also takes part in the end marker choice, so the two are not independent: choice 0x88
  // gives format 2 together with marker 8 % 5 = 3.
  call.output_format = doc_markup ? 0 : ((choice & 0x80) ? 2 : 1);
  return call;
}

// Bits 0x01 and 0x02 are shared with the call's count, so those two settings vary along with it.
// The 0x20 test is inverted, so a zero byte, which is also what a too short input yields, still
// records links from text.
plugin::LinkSettings link_settings(std::uint8_t detail, int output_format) {
  plugin::LinkSettings settings;
  settings.links_from_text = (detail & 0x20) == 0;
  settings.links_from_images = (detail & 0x40) != 0;
  settings.skip_off_domain = (detail & 0x80) != 0;
  settings.skip_non_html = (detail & 0x01) != 0;
  settings.links_only = (detail & 0x02) != 0;
  // The call's plain formats 1 and 2 both become 1 here.
  settings.output_format = output_format == 0 ? 0 : 1;
  return settings;
}

void check(bool good, const char* what) {
  if (good) return;
  std::fprintf(stderr, "link list fault: %s\n", what);
  std::abort();
}

// Walks the list line by line, with name_next flipping after each line to hold the alternation of
// address and name. The set keeps addresses in lower case, so two that differ only in case count
// as one.
void check_link_list(const std::string& list, int new_link_count) {
  std::set<std::string> addresses;
  std::string_view rest = list;
  int links = 0;
  bool name_next = false;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    check(end != std::string_view::npos, "last line without its line feed");
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    // The line was cut before its line feed; the 1 puts that back, so the limit covers the whole
    // line as written.
    check(line.size() + 1 <= static_cast<std::size_t>(plugin::link_list_line_limit),
          "line too long");
    // The start is capped at the line's size because substr throws when it lies past the end. A
    // line "LI" gives that head and an empty value, and then fails the head check.
    std::string_view head = line.substr(0, 5),
                     value = line.substr(line.size() < 5 ? line.size() : 5);
    if (name_next) {
      check(head == "NAME:", "no NAME line after a LINK or DUPE line");
      check(value.size() <= static_cast<std::size_t>(plugin::link_name_limit), "name too long");
    } else {
      check(head == "LINK:" || head == "DUPE:", "a record that is not LINK or DUPE");
      check(!value.empty() && value.size() <= static_cast<std::size_t>(plugin::work_address_limit),
            "address length");
      // The cast matters where char is signed: without it, bytes from 0x80 up would be negative
      // and be taken for control characters.
      for (char c : value)
        check(static_cast<unsigned char>(c) > 32 && c != 127, "blank or control in an address");
      if (head == "LINK:") {
        ++links;
        check(addresses.insert(platform::lowered_ascii(value)).second,
              "one address recorded twice");
      } else {
        // The set holds only LINK addresses from earlier lines, so a DUPE that comes before its
        // LINK fails as well.
        check(addresses.count(platform::lowered_ascii(value)) == 1,
              "DUPE of an address not recorded");
      }
    }
    name_next = !name_next;
  }
  // An empty list passes, while one that stops after an address line fails here.
  check(!name_next, "LINK or DUPE line without its NAME line");
  check(links == new_link_count, "new link count differs from the LINK records");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The three streams are in use at the same time, so each needs a file of its own. They outlive
  // the call, which is why each is refilled or emptied below before use.
  static fuzz::ScratchFile page, output, link_list;
  fuzz::InputBytes input(data, size);
  std::uint8_t choice = input.take();
  std::uint8_t detail = input.take();
  // Values 6 and 7 wrap round to the first two rows, so those builds come up twice as often as the
  // others.
  const SiteBuild& build = builds[(choice & 0x07) % build_count];
  plugin::FilterCall call = call_for(build, choice, detail);

  std::FILE* page_stream = page.holding(input.rest());
  std::FILE* output_stream = output.empty();
  // The recorder is new for each input while its list file is reused; emptying the file keeps the
  // list and the link count about the same run.
  plugin::LinkRecorder recorder;
  recorder.link_list = link_list.empty();
  recorder.settings = link_settings(detail, call.output_format);
  // Reads a <BASE href= from the page, then rewinds it.
  plugin::set_base_address(recorder, "www.example.org/news/today.htm", page_stream);

  // Two calls, as the page clipper filters its title and then its body: the recorder's
  // state carries over from one to the next.
  plugin::filter_html(page_stream, output_stream, call, *build.settings, &recorder);
  // Between the two calls this code changes only the end marker and rewinds neither stream.
  call.end_marker = nullptr;
  plugin::filter_html(page_stream, output_stream, call, *build.settings, &recorder);
  // Checking once, after both calls, also catches an address that the second call records again as
  // new.
  check_link_list(link_list.contents(), recorder.new_link_count);
  return 0;
}
