// A folio database ("Info") read back as its objects: each record's kind, place, size,
// values and strings, with the helpers a viewer needs (the text with references to text
// resources followed, the tab stops, which objects are buttons with pop-ups).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/database_file.h"
#include "platform/result.h"

namespace formats {

// How a record is laid out: an object header (IHDR), a text resource (TRES), or a record
// of the image database imported after the folio's own, copied as it was.
enum class FolioLayout { object, text_resource, image_data };

struct FolioString {
  std::string text;  // as stored, in the handheld's code page
  // "!@" and a record index (a text continued after it may follow): the record it names;
  // past the largest index it names no record at all (SIZE_MAX).
  std::optional<std::size_t> reference;
};

// One record. Geometry, values and style are those of the object header; a text
// resource has only its kind, version and strings, image data only its size.
struct FolioObject {
  FolioLayout layout = FolioLayout::object;
  int kind = -1;  // index into formats::kinds (may be outside it in a damaged file)
  int version = 0;
  bool registered = false;                      // listed under an ID
  std::int16_t x = 0, y = 0, w = 0, h = 0;      // the object's frame
  std::int16_t bx = 0, by = 0, bw = 0, bh = 0;  // its button (the pop-up kinds, GOTO)
  int font = 0, bfont = 0;
  std::vector<int> links;  // record indexes, as many as the header counts (at most 8)
  int tab_count = 0;
  std::array<std::int16_t, 8> tab_block{};  // up to 8 tab steps, or SX, SY and -1s
  std::vector<std::int16_t> tab_steps;      // the steps of more than 8 tabs
  std::int16_t delay = 0, cycle = 0;
  std::uint16_t record_or_passkey = 0;
  std::int16_t default_value = 0, max_value = 0;
  std::uint32_t style = 0;  // bit n is formats::style_tags[n]
  std::string button_text;
  std::vector<FolioString> strings;
  std::size_t size = 0;  // image data: the record's bytes
};

struct Folio {
  std::string name;
  std::vector<FolioObject> records;  // in record order; references and links index them
};

// Decodes every record of a folio database; fails with the fault (naming the record)
// when the type is not "Info" or a chunk or string runs past its record.
platform::Result<Folio> read_folio(const Database& database);

// The kind's keyword ("WINDOW"), "kind N" for an unknown one, "image data".
std::string kind_name(const FolioObject& object);

// The object's lines as the handheld shows them: each string, a reference replaced by
// the strings of the text resource it names (a text after the reference, "!@0\rmore",
// follows them as a line of its own); a reference that names no text resource shows as
// nothing.
std::vector<std::string> shown_lines(const Folio& folio, const FolioObject& object);

// The tab stops in pixels from the object's left edge, each step added to the one
// before. Steps that do not move right are left out: an object given no TABS holds 64
// stops at 0, and has none here.
std::vector<int> tab_stops(const FolioObject& object);

// The kinds with a button that opens a pop-up (POPLIST, POPWINDOW, POPEDIT, POPIMAGE)
// or leads elsewhere (GOTO): the button is drawn on the screen, the frame only once the
// button is tapped.
bool has_button(const FolioObject& object);
// Lists whose lines are choices (LIST, POPLIST, CHECKLIST, OUTLINE).
bool is_list(const FolioObject& object);

}  // namespace formats
