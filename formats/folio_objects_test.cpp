// The folio object model read back from folios the compiler writes, and from damaged ones.
#include "formats/folio_objects.h"

#include <gtest/gtest.h>

#include <sstream>

#include "builders/foliopress/folio_compiler.h"
#include "platform/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Checks the folio reader from three sides: a script compiled and read back, a folio put together
// in memory, and raw damaged records. This helper serves the first: it writes the script to a
// temporary directory, compiles it, loads the resulting database file and passes it through
// read_database and read_folio. Its checks are EXPECTs, since a function that returns a value
// cannot use ASSERT, so a failed read yields an empty folio. Callers must therefore check the
// record count before they index records.
formats::Folio compiled_folio(const std::string& script) {
  support::TempDir dir;
  support::write_file(dir.file("s.txt"), script);
  std::ostringstream console;
  std::string path =
      foliopress::make_folio(dir.file("s.txt"), "Folio", dir.file("f"), console).database_path;
  std::string bytes;
  EXPECT_TRUE(platform::read_binary_file(path, bytes)) << console.str();
  platform::Result<formats::Database> database = formats::read_database(std::move(bytes));
  EXPECT_TRUE(database) << database.message();
  if (!database) return {};
  platform::Result<formats::Folio> folio = formats::read_folio(*database);
  EXPECT_TRUE(folio) << folio.message();
  return folio ? *folio : formats::Folio();
}

// The script's three objects become records 0, 1 and 2 in the order they are written; the
// reference and link numbers expected below depend on that order.
TEST(FolioObjects, ObjectsWithTheirPlacesTextsAndTabStops) {
  formats::Folio folio = compiled_folio(
      "TRES rows\nTEXT \"Symbol\" \"Price\"\nTEXT \"ACME\" \"12\"\n"
      "POPLIST pick\nX 10\nY 20\nW 60\nH 40\nBX 1\nBY 2\nBW 30\nBH 11\nBTEXT \"Pick\"\n"
      "TEXT \"one\"\nTEXT \"two\"\n"
      "WINDOW main\nX 1\nY 15\nW 158\nH 120\nTABS 37 82\nLINKS pick\nTEXT @rows\n"
      "TEXT \"after\"\n");
  ASSERT_EQ(folio.name, "Folio");
  // Has to be an ASSERT: the references bound next would reach past the end of an empty folio.
  ASSERT_EQ(folio.records.size(), 3u);
  const formats::FolioObject &rows = folio.records[0], &pick = folio.records[1],
                             &window = folio.records[2];
  EXPECT_EQ(rows.layout, formats::FolioLayout::text_resource);
  EXPECT_EQ(formats::kind_name(rows), "TRES");
  EXPECT_EQ(formats::kind_name(pick), "POPLIST");
  EXPECT_EQ((std::vector<int>{pick.x, pick.y, pick.w, pick.h, pick.bx, pick.by, pick.bw, pick.bh}),
            (std::vector<int>{10, 20, 60, 40, 1, 2, 30, 11}));
  EXPECT_EQ(pick.button_text, "Pick");
  EXPECT_TRUE(formats::has_button(pick));
  EXPECT_TRUE(formats::is_list(pick));
  EXPECT_EQ(formats::shown_lines(folio, pick), (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(formats::has_button(window));
  EXPECT_FALSE(formats::is_list(window));
  // "LINKS pick" is stored as the record index of pick, which is 1.
  EXPECT_EQ(window.links, std::vector<int>{1});
  // TABS gives positions while the record holds steps: 37 and then 45 add up to 82 again.
  EXPECT_EQ(formats::tab_stops(window), (std::vector<int>{37, 82}));
  EXPECT_EQ(formats::tab_stops(pick), std::vector<int>{});
  ASSERT_EQ(window.strings.size(), 2u);
  // "TEXT @rows" is stored as "!@" and the record index of rows.
  EXPECT_EQ(window.strings[0].text, "!@0");
  EXPECT_EQ(window.strings[0].reference, std::optional<std::size_t>(0));
  // Two quoted strings on one TEXT line form a single line joined by a tab, whereas "after", on a
  // TEXT line of its own, is a separate string.
  EXPECT_EQ(formats::shown_lines(folio, window),
            (std::vector<std::string>{"Symbol\tPrice", "ACME\t12", "after"}));
}

// A reference shows the text resource it names, and nothing when it names none.
TEST(FolioObjects, ReferencesFollowedOnlyToTextResources) {
  formats::Folio folio;
  folio.records.resize(2);
  folio.records[0].layout = formats::FolioLayout::text_resource;
  folio.records[0].strings = {{"cell", std::nullopt}};
  formats::FolioObject& window = folio.records[1];
  // The same value as SIZE_MAX, which the reader gives a reference whose number is too large.
  const std::size_t nowhere = static_cast<std::size_t>(-1);
  // The references are set by hand, so only shown_lines is tested. Record 1 is the window itself
  // and not a text resource, 9 is past the two records, and the long number fits no index; these
  // three add no line. "!@0\rmore" adds two.
  window.strings = {{"!@0\rmore", 0},
                    {"!@1", 1},
                    {"!@9", 9},
                    {"!@99999999999999999999", nowhere},
                    {"plain", std::nullopt}};
  EXPECT_EQ(formats::shown_lines(folio, window),
            (std::vector<std::string>{"cell", "more", "plain"}));
}

TEST(FolioObjects, DamagedFoliosNameTheirFault) {
  struct Case {
    std::string type;
    std::string record;
    std::string fault;
  };
  // The explicit lengths keep the NUL bytes in the strings. The cases stop the reader at
  // successive points: the type, a complete IHDR chunk that is too short, a TRES length of 0x40
  // (64) with no data behind it, and a valid 4-byte TRES chunk with no TOFF after it.
  const Case cases[] = {
      {"TEXt", "", "not a folio database (type \"TEXt\")"},
      {"Info", std::string("IHDR\0\0\0\x10", 8) + std::string(16, '\0'),
       "record 0: IHDR chunk of 16 bytes, shorter than 110"},
      {"Info", std::string("TRES\0\0\0\x40", 8),
       "record 0: chunk TRES of length 64 runs past the end of the record"},
      {"Info", std::string("TRES\0\0\0\x04\x04\0\0\x0c", 12),
       "record 0: a chunk header runs past the end of the record"},
  };
  for (const Case& c : cases) {
    formats::Database database;
    database.type = c.type;
    database.bytes = c.record;
    if (!c.record.empty())
      database.records.push_back({0, static_cast<std::uint32_t>(c.record.size()), 0, 0});
    platform::Result<formats::Folio> folio = formats::read_folio(database);
    EXPECT_FALSE(folio) << c.fault;
    // Compared whole, so rewording a message in the reader means changing it here too.
    EXPECT_EQ(folio.message(), c.fault);
  }
}

}  // namespace
