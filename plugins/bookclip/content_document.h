// One content document of a book as the HTML filter reads it: its bytes by their declared
// charset (byte order mark, XML declaration, <meta>) in UTF-8, where its body and each
// element with an id begin, and a stretch of it in the handheld's code page.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace bookclip {

// The document in UTF-8: a byte order mark or UTF-16 without one, then the XML
// declaration's encoding, then a <meta> charset; UTF-8 when none is declared.
std::string document_as_utf8(std::string_view bytes);

// Where the text of the document begins: just after its <body> tag, else after </head>,
// else at its start.
std::size_t body_start(std::string_view utf8);

// Where the element whose id (or, on an anchor, name) is `fragment` begins (its "<");
// npos when no tag carries it.
std::size_t element_start(std::string_view utf8, std::string_view fragment);

// The text of the document's <title>, white space collapsed; empty when it has none.
std::string document_title(std::string_view utf8);

// A stretch of the document as handheld bytes for the filter; `language` is the book's
// (it picks how other scripts are spelt in Latin letters where that differs).
std::string stretch_for_handheld(std::string_view utf8, const std::string& language);

}  // namespace bookclip
