// The link recorder: the image check, refusals, address resolution against the base
// address, the duplicate rule, display names, link texts and the link list file.
#include "plugins/common/link_recorder.h"

#include <cstring>

#include "pages/entities.h"
#include "platform/ascii.h"
#include "plugins/common/scan_window.h"

namespace plugin {
namespace {

// Addresses containing one of these (exact case, anywhere) are not pages.
const char* const media_endings[] = {
    ".jpg", ".png", ".gif", ".swf", ".asf", ".wma", ".wmv", ".wm",  ".asx", ".wax",
    ".wvx", ".wmx", ".wpl", ".dvr", ".wmd", ".avi", ".mpg", ".mpe", ".mp2", ".mp3",
    ".mp4", ".m1v", ".mpa", ".mpv", ".m3u", ".mid", ".rmi", ".aif", ".snd", ".wav",
    ".cda", ".ivf", ".wmz", ".wms", ".mov", ".qt",  ".ram", ".rm",  ".ra",
};
const char* const page_endings[] = {".htm", ".HTM", ".Htm"};

// Host and folders are looked for after the scheme: from the eighth character on for
// "http://" (and for anything else), from the ninth for "https://".
constexpr std::size_t http_host_start = 7;
constexpr std::size_t https_host_start = 8;
// A base tag's value is read up to this many characters.
constexpr std::size_t base_value_limit = 100;

using platform::equal_ignoring_ascii_case;
using platform::starts_with_ignoring_ascii_case;
using platform::to_lower_ascii;

std::size_t find_blind(std::string_view text, std::string_view what) {
  for (std::size_t i = 0; i + what.size() <= text.size(); ++i) {
    if (starts_with_ignoring_ascii_case(text.substr(i), what)) return i;
  }
  return std::string_view::npos;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// An address that begins with "http:" or "https:" (any case) is absolute.
bool is_https(std::string_view address) {
  return starts_with_ignoring_ascii_case(address, "https:");
}
bool is_absolute(std::string_view address) {
  return is_https(address) || starts_with_ignoring_ascii_case(address, "http:");
}
std::size_t host_start(std::string_view address) {
  return is_https(address) ? https_host_start : http_host_start;
}

void cut_at(std::string& text, std::string_view what) {
  std::size_t at = text.find(what);
  if (at != std::string::npos) text.resize(at);
}

// Cuts at the first `c` after the scheme (scheme and host stay).
void cut_at_first_from_host(std::string& address, char c) {
  std::size_t at = address.find(c, host_start(address));
  if (at != std::string::npos) address.resize(at);
}

// True when `address` lies on the host that `scheme_and_host` names: it begins with it
// (case-blind) and the host name ends there, so "http://host" does not take in
// "http://hostile.com/".
bool on_host(std::string_view address, std::string_view scheme_and_host) {
  if (!starts_with_ignoring_ascii_case(address, scheme_and_host)) return false;
  if (address.size() == scheme_and_host.size()) return true;
  char next = address[scheme_and_host.size()];
  return next == '/' || next == '\\' || next == ':' || next == '?';
}

void strip_line_end(std::string& line) {
  while (!line.empty() && static_cast<unsigned char>(line.back()) < 32) line.pop_back();
}

void append_line(std::FILE* file, std::string_view line) {
  std::fseek(file, 0, SEEK_END);
  std::fwrite(line.data(), 1, line.size(), file);
  std::fputc('\n', file);
}

// Step 2: an image before the next anchor makes an image link; its quoted alt text is kept.
bool image_check(std::string_view text, std::string& alternative) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    std::string_view after = text.substr(i + 1);
    if (starts_with_ignoring_ascii_case(after, "img")) {
      std::string_view tag = text.substr(i, text.find('>', i) - i);
      std::size_t alt = find_blind(tag, "alt=");
      if (alt != std::string_view::npos && alt + 4 < tag.size()) {
        char quote = tag[alt + 4];
        std::size_t first = i + alt + 5;
        std::size_t close =
            (quote == '"' || quote == '\'') ? text.find(quote, first) : std::string_view::npos;
        if (close != std::string_view::npos) {
          alternative.assign(text.substr(first, close - first));
          pages::decode_entities(alternative);
        }
      }
      return true;
    }
    if (!after.empty() && to_lower_ascii(after[0]) == 'a') return false;
  }
  return false;
}

// Step 4: addresses that are not pages to fetch.
bool refused_address(const std::string& address, const LinkSettings& settings) {
  // An address that began with "#" arrives here empty (it was cut at its first "#").
  if (address.empty() || address[0] == '#' || starts_with_ignoring_ascii_case(address, "mailto:"))
    return true;
  for (const char* ending : media_endings) {
    if (address.find(ending) != std::string::npos) return true;
  }
  if (settings.skip_non_html) {
    for (const char* ending : page_endings) {
      if (address.find(ending) != std::string::npos) return false;
    }
    return true;
  }
  return false;
}

// Step 5: the work address from the base address. `address` loses its "../" steps.
bool resolve(const LinkRecorder& recorder, std::string& address, std::string& work) {
  std::string base = recorder.base_address;
  if (is_absolute(address)) {
    if (equal_ignoring_ascii_case(base, address)) return false;  // the page itself
    if (recorder.settings.skip_off_domain) {
      cut_at_first_from_host(base, '/');
      cut_at_first_from_host(base, '\\');
      if (!on_host(address, base)) return false;
    }
    work = address;
    return true;
  }
  bool bare_host = base.find('/', host_start(base)) == std::string::npos;
  if (bare_host && (equal_ignoring_ascii_case(address, "index.htm") ||
                    equal_ignoring_ascii_case(address, "index.html"))) {
    return false;
  }
  if (!base.empty() && is_separator(base.back())) base.pop_back();
  if (!address.empty() && is_separator(address[0])) cut_at_first_from_host(base, '/');
  while (address.compare(0, 3, "../") == 0) {
    std::size_t last = base.rfind('/');
    if (last != std::string::npos && last >= host_start(base)) base.resize(last);
    address.erase(0, 3);
  }
  work = base;
  if (address.empty() || !is_separator(address[0])) work += '/';
  work += address;
  return true;
}

// The host splits its command lines at blanks, so a recorded address carries none:
// blanks become "%20", and addresses with other control characters are refused, as are
// addresses too long for the work address or for a link list line.
bool make_safe(std::string& work) {
  std::string safe;
  for (char c : work) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      safe += "%20";
    } else if (byte < 32 || byte == 127) {
      return false;
    } else {
      safe += c;
    }
  }
  const std::size_t line_length = std::strlen("LINK:") + safe.size() + 1;
  if (safe.size() > static_cast<std::size_t>(work_address_limit) ||
      line_length > static_cast<std::size_t>(link_list_line_limit)) {
    return false;
  }
  work = safe;
  return true;
}

// Step 7: a short display name made from the address.
std::string display_name(std::string name) {
  cut_at(name, ".HTM");
  cut_at(name, ".htm");
  cut_at(name, "?");
  cut_at(name, "#");
  std::erase(name, '"');
  if (is_https(name)) {
    name.erase(0, 6);
  } else if (starts_with_ignoring_ascii_case(name, "http:")) {
    name.erase(0, 5);
  }
  name.erase(0, name.find_first_not_of('/') == std::string::npos ? name.size()
                                                                 : name.find_first_not_of('/'));
  if (name.size() > static_cast<std::size_t>(link_name_limit)) name.resize(link_name_limit);
  std::size_t slash = name.rfind('/');
  std::size_t dot = name.rfind('.');
  if (slash != std::string::npos && slash > 5) {
    name.resize(slash);
  } else if (dot != std::string::npos && dot > 5) {
    name.resize(dot);
  }
  return name;
}

// Step 6: the number of the record whose address equals `work`, or -1; `records` gets
// the number of records in the file and `name` the matched record's name.
int find_duplicate(std::FILE* list, const std::string& work, int& records, std::string& name) {
  std::fseek(list, 0, SEEK_SET);
  records = 0;
  std::string line;
  while (read_link_list_line(list, line)) {
    ++records;
    strip_line_end(line);
    if (line.size() > 5 && equal_ignoring_ascii_case(std::string_view(line).substr(5), work)) {
      std::string name_line;
      read_link_list_line(list, name_line);
      strip_line_end(name_line);
      name = name_line.size() > 5 ? name_line.substr(5) : std::string();
      return records - 1;
    }
    read_link_list_line(list, line);  // the record's NAME line
  }
  return -1;
}

void make_texts(const LinkSettings& settings, int label, const std::string& name,
                const std::string& alternative, LinkTexts& texts) {
  char buffer[64];
  if (settings.output_format == generic_doc_format) {
    std::snprintf(buffer, sizeof buffer, "[%hd: ", static_cast<short>(label));
    texts.opening = buffer + name + "]";
    texts.closing = " ";
    texts.alternative.clear();
  } else {
    texts.opening = "<LINK STYLE=UNDERLINED INLINE TEXT=\"";
    std::snprintf(buffer, sizeof buffer, "\" START=CURRENT TAG=\"$LABEL%04hd\" HEIGHT=9>",
                  static_cast<short>(label));
    texts.closing = buffer;
    texts.alternative = alternative.empty() ? name : alternative;
  }
}

}  // namespace

bool read_link_list_line(std::FILE* list, std::string& line) {
  line.clear();
  int c;
  while ((c = std::fgetc(list)) != EOF) {
    if (c == '\n') return true;
    line += static_cast<char>(c);
  }
  return !line.empty();
}

int record_link(LinkRecorder& recorder, std::string& address, std::string_view following_text,
                LinkTexts& texts) {
  if (!recorder.link_list) return 0;
  std::string alternative;
  bool image = image_check(following_text, alternative);
  if (image ? !recorder.settings.links_from_images : !recorder.settings.links_from_text) return 0;
  if (refused_address(address, recorder.settings)) return 0;
  std::string work;
  if (!resolve(recorder, address, work) || !make_safe(work)) return 0;

  int records = 0;
  std::string name;
  int label = find_duplicate(recorder.link_list, work, records, name);
  if (label >= 0) {
    if (recorder.settings.links_only) return 0;
    append_line(recorder.link_list, "DUPE:" + work);
  } else {
    append_line(recorder.link_list, "LINK:" + work);
    ++recorder.new_link_count;
    label = records;
    name = display_name(address);
  }
  make_texts(recorder.settings, label, name, alternative, texts);
  append_line(recorder.link_list, "NAME:" + name);
  std::fflush(recorder.link_list);
  return 1;
}

void set_base_address(LinkRecorder& recorder, std::string_view page_address, std::FILE* page) {
  std::string base(page_address);
  if (!is_absolute(base)) base = "http://" + base;
  std::size_t last = base.rfind('/');
  if (last != std::string::npos && last >= host_start(base)) base.resize(last);

  std::fseek(page, 0, SEEK_SET);
  if (find_occurrence(page, "<BASE", 1, false) == 0 &&
      find_occurrence(page, "href=", 1, false) == 0) {
    std::string value;
    int first = std::fgetc(page);
    bool quoted = first == '"' || first == '\'';
    if (!quoted && first != EOF) std::ungetc(first, page);
    // An unquoted value also ends at the tag's ">", so "<base href=http://h/d/>" gives
    // "http://h/d/" and not an address with the bracket in it.
    for (int c; value.size() < base_value_limit && (c = std::fgetc(page)) != EOF;) {
      if (quoted ? c == first : (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>'))
        break;
      value += static_cast<char>(c);
    }
    base = value;
  }
  std::fseek(page, 0, SEEK_SET);
  recorder.base_address = base;
}

}  // namespace plugin
