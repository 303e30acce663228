// Pages and texts from the web or the desktop into the handheld's code page: the charset a
// page declares or shows, and its translation.
#pragma once
#include <string>
#include <string_view>

#include "platform/text_translation.h"
#include "protocol/form.h"

namespace pages {

enum class PageKind { html, text, other };  // other: never touched (archives, databases)

// What a fetched file is, from its Content-Type (may be empty) and its source's name.
PageKind page_kind(std::string_view content_type, std::string_view source);

// True when the bytes look like no text at all (a NUL in the first 1024 bytes without a
// UTF-16 byte order mark): such a file is left as fetched, whatever its name or type says.
bool looks_binary(std::string_view bytes);

// The charset a page is in: its byte order mark, the Content-Type's charset, for markup the
// XML declaration's encoding or else a <meta> within the first 1024 bytes; empty when none
// of them names one ICU knows.
std::string declared_charset(std::string_view bytes, std::string_view content_type, PageKind kind);

// The page as UTF-8, by its declared charset, else as UTF-8 if valid, else as handheld text
// (code page 1252 with the card suits). A byte order mark goes.
std::string page_as_utf8(std::string_view bytes, std::string_view content_type, PageKind kind);

// The language a UTF-8 page is in, as a tag ("ru", "uk-UA"): for HTML and feeds the lang
// or xml:lang of its root element (or of an Atom <feed>), or an RSS <language>; else the
// first tag of the Content-Language header (may be empty); empty when none says.
std::string page_language(std::string_view utf8, std::string_view content_language, PageKind kind);

// UTF-8 page or text into handheld bytes, other scripts in the romanisation of the
// context's language. In HTML, every character reference the plug-ins' own entity table
// and filter do not read, in any spelling (decimal, hexadecimal, HTML5's names), is
// resolved: characters above 127 become their bytes, those below a decimal reference the
// plug-ins read ("&#x3C;" becomes "&#60;"). Addresses in href and src keep their characters
// as percent escapes; markup stays. Control bytes other than tab, CR and LF are dropped.
// `context` carries the text's language (a page's, a feed's, a book's) and the run's
// cancel flag, which stops the translation part-way (the caller that cancelled discards
// the result).
std::string page_for_handheld(std::string_view utf8, PageKind kind,
                              const platform::TranslationContext& context = {});

// Whether a page is an XML document (a feed, say): served as XML, or beginning with an XML
// declaration.
bool is_xml_document(std::string_view content_type, std::string_view text);

// An XML document in handheld bytes with its declaration made to name ISO-8859-1 (one is
// added when it has none), so that an XML reader takes each byte for itself and the reader
// of the document gets the handheld's bytes back; without it the declaration would still
// name the charset the page had before translation.
std::string with_byte_declaration(std::string_view text);

// The form as the plug-in reads it in params.in: values typed on Linux (UTF-8) in text
// fields and areas become handheld text. Addresses (with "://" or "file:") and file fields
// keep their bytes, since the host fetches what they name; labels and choices are the
// plug-in's own.
protocol::Form form_for_handheld(protocol::Form form);

}  // namespace pages
