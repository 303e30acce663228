// The table of field help, by label.
#include "cliphost/serve/field_help.h"

#include <algorithm>

namespace cliphost::serve {
namespace {

using Group = FieldGroup;

// Explains the form fields of known labels and sorts controls into the groups a form is shown in.
// field_help looks a label up in this table, and both group_of and database_name build on that
// lookup, so a row decides a field's help text, its group and whether it names the database.
// Labels are compared byte for byte: "occurance of" is the start marker, and the same words after
// three blanks are the end marker, so spelling and leading blanks must stay as the plug-ins' forms
// have them. Two rows set the last field to true, marking the labels that hold the database's
// name.
constexpr FieldHelp help_table[] = {
    // What the task reads
    {"Download URLs or Paths", Group::source,
     "One web address or file on this computer a line; each becomes a part of the doc."},
    {"Feed URLs or Paths", Group::source,
     "One feed address or feed file a line; each feed's items are collected into the doc."},
    {"Book File", Group::source, "The book file on this computer to turn into a doc."},
    {"CSV File Location (or URL)", Group::source,
     "The table exported from a spreadsheet, as a file on this computer or a web address."},
    {"URL/Path to prc, pdb, or Zip", Group::source,
     "A handheld file, or a zip of them, as a web address or a file on this computer."},
    {"File to get in Zip (blank for all)", Group::source,
     "The one file of the zip to install; leave it empty to install every handheld file."},
    {"Ticker Symbols", Group::source, "The symbols to look up, separated by blanks."},
    {"5-Digit Zip Code", Group::source, "The zip code of the place to forecast."},
    {"Start Address", Group::source, "Street and number where the route begins."},
    {"Start City", Group::source, "City where the route begins."},
    {"Start State", Group::source, "Two-letter state where the route begins."},
    {"Start Zip", Group::source, "Zip code where the route begins (optional with a city)."},
    {"End Address", Group::source, "Street and number where the route ends."},
    {"End City", Group::source, "City where the route ends."},
    {"End State", Group::source, "Two-letter state where the route ends."},
    {"End Zip", Group::source, "Zip code where the route ends (optional with a city)."},
    // What the handheld gets
    {"File Name on Palm", Group::handheld,
     "The name the handheld lists the database under (31 characters at most).", true},
    {"Palm File Name", Group::handheld,
     "The name the handheld lists the database under (31 characters at most).", true},
    {"Output Format", Group::handheld, "Which reader on the handheld opens the database."},
    {"Table of Contents", Group::handheld,
     "Whether the doc starts with the book's contents, each entry a link to its chapter."},
    {"Items per Feed", Group::options, "At most this many of each feed's newest items."},
    {"Maximum Column Width", Group::options,
     "The widest a table column may grow, in screen pixels (the screen is 160 wide)."},
    // The page clipper's start and end markers
    {"Clip each page from the...", Group::markers,
     "Which occurrence of the start text begins the clip."},
    {"occurance of", Group::markers,
     "The text where each page's clip begins; leave it empty to start at the top."},
    {"   until the...", Group::markers, "Which occurrence after the start ends the clip."},
    {"   occurance of", Group::markers,
     "The text where the clip ends; leave it empty to keep the page to its end."},
    // Boxes
    {"Include links from text", Group::options,
     "Also clip the pages that the text links to, each a section the doc links to."},
    {"Include links from images", Group::options, "Also follow links around pictures."},
    {"Skip off-domain links", Group::options, "Follow only links to the same site."},
    {"Skip non-html links", Group::options,
     "Follow only links to web pages, not to pictures or downloads."},
    {"Clip text from linked pages", Group::options,
     "Cut the linked pages at the same markers as the first ones."},
    {"Make first page links-only", Group::options,
     "The first page becomes a list of its links, as a contents page."},
    {"Add Date to Name", Group::options, "Adds today's date to the database name."},
    {"Add Time to Name", Group::options, "Adds the time of the run to the database name."},
    {"Include URL in Page", Group::options, "Each page starts with its address."},
    {"Include Title in Page", Group::options, "Each page starts with its title as a heading."},
    {"Include start tag", Group::options, "Keep the start text itself in the clip."},
    {"Include end tag", Group::options, "Keep the end text itself in the clip."},
    {"Convert from HTML", Group::options,
     "Turn the page's HTML into running text; off keeps the page's bytes as they are."},
    {"Full Articles", Group::options,
     "Fetch each item's whole article instead of the feed's summary."},
    {"New Items Only", Group::options, "Leave out the items an earlier run collected."},
    {"Add row/col headers", Group::options,
     "Number the rows and letter the columns, as a spreadsheet does."},
    {"Skip first row", Group::options, "Leave out the first row (a row of column names)."},
    {"Skip empty rows", Group::options, "Leave out rows without any cell."},
    {"Add edit button", Group::options, "An Edit button on the handheld to change the table."},
};

}  // namespace

// The switch has no default case, so a compiler that warns about unhandled enumerators can point
// out a group added without a heading. The return after it covers a value outside the enumeration,
// which is headed like the options.
std::string_view group_heading(FieldGroup group) {
  switch (group) {
    case FieldGroup::source:
      return "What to clip";
    case FieldGroup::handheld:
      return "On the handheld";
    case FieldGroup::markers:
      return "Where each page is cut";
    case FieldGroup::options:
      return "Options";
  }
  return "Options";
}

// Scans the table from the top, so if a label stood in it twice, the first row would win. The
// result points into the constant table: it stays valid for the whole run and the caller must not
// free it. A label the table lacks gives null, which callers have to check before using the
// result.
const FieldHelp* field_help(std::string_view label) {
  auto found = std::find_if(std::begin(help_table), std::end(help_table),
                            [label](const FieldHelp& help) { return help.label == label; });
  return found == std::end(help_table) ? nullptr : found;
}

// The table is asked first and the control's kind only decides for labels it lacks. A text area
// labelled "Skip first row" thus lands in the options, while one with an unknown label lands in
// the sources.
FieldGroup group_of(const protocol::Control& control) {
  // A plug-in's FILE or TEXTAREA control is what it reads, whatever its label.
  if (const FieldHelp* help = field_help(control.label)) return help->group;
  // With no help for the label, kinds other than these two, such as a plain text field, go to the
  // options.
  bool reads = control.kind == protocol::ControlKind::file ||
               control.kind == protocol::ControlKind::text_area;
  return reads ? FieldGroup::source : FieldGroup::options;
}

// Controls are tried in the form's order, not the table's, so with both "File Name on Palm" and
// "Palm File Name" in a form, the one that comes first supplies the name. Its value is returned
// even when empty; the search does not go on to the next candidate. A form without such a field
// gives an empty string too, so a caller can't tell the two apart.
std::string database_name(const protocol::Form& form) {
  for (const protocol::Control& control : form.controls) {
    const FieldHelp* help = field_help(control.label);
    // The null check has to come first, since most labels of an unfamiliar plug-in may have no
    // row. The kind is checked as well, so a control of another kind that happens to carry one of
    // these labels is passed over.
    if (help && help->database_name && control.kind == protocol::ControlKind::text)
      return control.value();
  }
  return "";
}

}  // namespace cliphost::serve
