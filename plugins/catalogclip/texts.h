// The fixed texts of the software catalogue plug-in: host names, addresses, menu name,
// about text, banner and settings form.
#pragma once
#include "plugins/common/homepage_clipper.h"

namespace catalogclip {

// The catalogue's web server.
inline constexpr const char* catalog_host = "catalog.example.net";

// The page of new and updated software; also the first line of every document.
inline constexpr const char* page_address =
    "http://catalog.example.net/index.cfm?fuseaction=software.newupdated";
// Where a product's file is downloaded directly: the product number and the file name
// follow (".../dl2.php/123.zip/abc").
inline constexpr const char* download_address = "http://download.example.net/dl2.php/";

// The database name, before the date and time options.
inline constexpr const char* database_base_name = "New on PalmGear";

// Menu name "PalmGear ({host})", banner, about text and form.
inline constexpr plugin::HomepageTexts texts{
    "PalmGear",
    catalog_host,
    "catalogclip",
    "PalmGear Homepage Clipper Module",
    "Version 2.12.00, May 16, 2006",
    "This module formats Software news and\n"
    "information from the PalmGear web site,\n"
    "converting it into a doc file for viewing\n"
    "on the Palm.\n",
};

}  // namespace catalogclip
