// The compiler's console texts, byte for byte, and printf-style formatting of them.
#pragma once
#include <ostream>
#include <string>

namespace foliopress::messages {

// Supplies the fixed console texts and the two functions that fill them in. Texts with a %
// conversion are printf formats, and the variadic functions cannot check their arguments, so
// callers must match them in number, order and type. A text brings its own line end or has none;
// print adds nothing.
inline constexpr const char* no_work_buffer = "Cannot allocate work buffer2\n";
inline constexpr const char* cannot_create_database = "Can't create database %s.\n";
inline constexpr const char* cannot_read_script = "Can't read text file %s.\n";
// %s takes the output path, not anything about the record.
inline constexpr const char* cannot_create_record = "Can't create record %s.\n";
// %d needs an int, so a std::size_t limit such as max_id_count has to be cast first.
inline constexpr const char* too_many_ids = "ERROR: maximum ID count %d exceeded\n";
// Line number first, then the field, then the object; swapping them would hand an int to %s.
inline constexpr const char* field_not_supported =
    "   Warning (line %d): Field %s not supported by object %s\n";
inline constexpr const char* required_field_missing =
    "   Warning (line %d): Required field %s missing from object %s\n";
inline constexpr const char* invalid_passkey = "   Error   (Line %d):  Invalid passkey specified\n";
inline constexpr const char* link_not_found = "   Error   (line %d): Link ID %s not found\n";
inline constexpr const char* style_not_supported =
    "   Warning (Line %d):  Style Tag %s not supported by object %s\n";
inline constexpr const char* unknown_style = "   Warning (Line %d):  Unknown Style Tag %s\n";
inline constexpr const char* text_too_large = "   Error   (Line %d):  Text record size exceeded\n";
inline constexpr const char* missing_end_quote = "   Error   (Line %d):  Missing end quote\n";
inline constexpr const char* resource_not_found =
    "   Error   (line %d): Text Resource ID '%s' not found\n";
inline constexpr const char* unknown_tag = "   Warning (Line %d):  Unknown tag %s found\n";
// Here the operand comes before the line number, unlike the script messages above, and no line end
// follows.
inline constexpr const char* unknown_operand = "Error: unknown operand %s on line %d";
inline constexpr const char* divide_by_zero = "Error: divide by 0 on line %d";
inline constexpr const char* text_resource_added = "%d) Text Resource\n";
// The frame values are 16-bit and print through %hd: record 1 with frame 1, 2, 3, 4 reads "1)
// Object Type WINDOW at (1,2,3,4)".
inline constexpr const char* object_added = "%d) Object Type %s at (%hd,%hd,%hd,%hd)\n";
// %ld needs a long, which is why the import casts the record count; the next text continues on the
// same line.
inline constexpr const char* adding_images = "Adding image database (%ld records)";
inline constexpr const char* cannot_open_images = "Can't open image database %s.\n";

// Front end.
inline constexpr const char* banner =
    "foliopress v3.00\n"
    "   Folio creation utility for Skerrit documents,\n"
    "   accompanying Skerrit for the 3Com Palm Computing Platform.\n\n";
inline constexpr const char* usage =
    "   Usage: foliopress <input text file> <output .pdb file> [<pilot database name> "
    "[<input image .pdb file>]] [/v<version>]\n";
// The questions stop without a line end, so the answer is typed on the same line.
inline constexpr const char* ask_script = "Enter Name of Source text file (e.g. DataRef.TXT) -> ";
inline constexpr const char* ask_output = "Enter Name .PDB file to create (e.g. DataRef.PDB) -> ";
inline constexpr const char* ask_name =
    "\nEnter Database name appearing on Pilot (up to 30 chars)-> ";
inline constexpr const char* ask_image = "\nEnter Name of Ochrel .PDB file to import (optional)-> ";
inline constexpr const char* setting_version = "Setting format version number to %d.\n";
inline constexpr const char* closing = "Done.  Choose 'Quit' from the 'File' menu to exit.\n";

// The message with its arguments filled in, as printf would.
std::string format(const char* message, ...);

// Formats and writes to `console` at once.
void print(std::ostream& console, const char* message, ...);

}  // namespace foliopress::messages
