// Feed texts (UTF-8 from the XML parser) into the handheld's bytes: the kit's text
// translation, with markup kept for HTML, and a title's text without its markup.
#pragma once
#include <string>
#include <string_view>

namespace feedclip {

// The parser's characters below 256 are bytes the host left in the handheld's code page
// (it labels a feed it translated ISO 8859-1, byte for byte) or, in a feed it did not
// translate, the same Latin characters; both are read as the handheld's characters.
// Everything else goes through the kit's translation ("≥" becomes ">="). Control bytes
// other than tab, CR and LF are dropped.
std::string handheld_text(std::string_view utf8);
// The same for HTML, as the host prepares a page: references to characters the filter
// cannot read are resolved, spellings of "<", ">" and "&" written as references.
std::string handheld_html(std::string_view utf8);
// The text of an HTML title as handheld bytes: tags taken out, references decoded, white
// space collapsed.
std::string handheld_title(std::string_view html);

}  // namespace feedclip
