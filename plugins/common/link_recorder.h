// The link recorder: decides whether an anchor becomes an in-text link, resolves its
// address against the page's base address and keeps the link list file.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "plugins/common/output_format.h"

namespace plugin {

// The link list file's fixed name in the working directory.
inline constexpr const char* link_list_file_name = "link0000.tmp";
// Resolved addresses longer than this are refused.
inline constexpr int work_address_limit = 255;
// A link list line, its line feed included, is at most this long (the clipping job
// reads the list in lines of up to 199 characters); longer addresses are refused.
inline constexpr int link_list_line_limit = 199;
// Display names are cut to this many characters.
inline constexpr int link_name_limit = 15;

struct LinkSettings {
  bool links_from_text = false;           // "Include links from text"
  bool links_from_images = false;         // "Include links from images"
  bool skip_off_domain = true;            // "Skip off-domain links"
  bool skip_non_html = true;              // "Skip non-html links"
  bool links_only = false;                // "Make first page links-only"
  int output_format = doc_markup_format;  // doc markup or generic doc
};

// Recorder state for one plug-in run. The clipping job owns it, opens and closes the
// link list file, sets the base address and settings, and reads the new-link count;
// filter_html reads and updates the rest.
struct LinkRecorder {
  std::FILE* link_list = nullptr;  // open (binary, read and write) = recording active
  std::string base_address;        // of the page being filtered, at most 231 characters
  LinkSettings settings;
  bool link_open = false;        // link tag written, closing text pending
  std::string closing_text;      // of the open link
  long link_start = 0;           // output position just after the opening text
  std::string alternative_text;  // of the open link
  int new_link_count = 0;        // LINK records written during this run
  long links_only_position = 0;  // output position after which text is discarded

  bool active() const { return link_list != nullptr; }
};

// The texts written around an accepted link.
struct LinkTexts {
  std::string opening;
  std::string closing;
  std::string alternative;
};

// Decides on an anchor. `address` is already cut at its first "#" (and may be changed);
// `following_text` is the scan window after the anchor tag. Returns 1 with `texts` set
// and a record appended to the link list, or 0 when refused. Addresses that begin with
// "http:" or "https:" are absolute; with "Skip off-domain links" one is taken only when
// its scheme and host are the base address's ("http://host" does not take in
// "http://hostile.com/").
int record_link(LinkRecorder& recorder, std::string& address, std::string_view following_text,
                LinkTexts& texts);

// One line of the link list from the stream's position, its line feed dropped (lines
// are read whole); false at the end of the file with nothing read.
bool read_link_list_line(std::FILE* list, std::string& line);

// Sets the base address for a page before it is filtered: the page's address (with
// "http://" put in front unless it begins with "http:" or "https:") cut at its last "/"
// after the host, or the value of the page's "<BASE ... href=". The page is rewound to
// its start afterwards.
void set_base_address(LinkRecorder& recorder, std::string_view page_address, std::FILE* page);

}  // namespace plugin
