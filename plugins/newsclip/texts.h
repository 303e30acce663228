// The fixed texts of the maker news plug-in: host names, addresses, menu name, about
// text, banner and settings form.
#pragma once
#include "plugins/common/homepage_clipper.h"
#include "plugins/common/kit_texts.h"

namespace newsclip {

// The maker's web server, which serves the news page and the plug-in updates.
using plugin::maker_host;

// The product news page; also the first line of every document.
inline constexpr const char* page_address = "http://www.quorvane.example/softhome.htm";
// Forms that post to the shopping-cart service begin with this text.
inline constexpr const char* cart_form_start = "<form action=\"http://cart.example.net/";

// The database name, before the date and time options.
inline constexpr const char* database_base_name = "Quorvane News";

// Menu name "Quorvane ({host})", banner, about text and form.
inline constexpr plugin::HomepageTexts texts{
    "Quorvane",
    maker_host,
    "newsclip",
    "Quorvane Homepage Clipper Module",
    "Version 2.12.00 May 16, 2006",
    "This module formats Product news and\n"
    "information from the Quorvane web site,\n"
    "converting it into a doc file for viewing\n"
    "on the Palm.\n",
};

}  // namespace newsclip
