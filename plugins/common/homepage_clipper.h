// The wiring shared by the plug-ins that clip one fixed home page (the software catalogue
// and the maker news): their texts and form, their settings, the -s fetch request and the
// -r0 build.
#pragma once
#include <functional>
#include <ostream>

#include "plugins/common/output_format.h"
#include "plugins/common/plugin_frame.h"
#include "protocol/exchange_files.h"

namespace plugin {

// A home page plug-in's fixed texts. From them come the menu name "<site> (<host>)", the
// banner and about text (title line, version, description), and the form: its title
// "<site> Homepage (<host>)", the update button "Update <site> Plug-in" for `program`,
// the date, time and title boxes and the output format.
struct HomepageTexts {
  const char* site;
  const char* host;
  const char* program;
  const char* title_line;
  const char* version;
  const char* description;  // ends in "\n"
};

// What the user chose in a home page form, with the built-in defaults.
struct HomepageSettings {
  int output_format = doc_markup_format;
  bool add_date = false;
  bool add_time = false;
  bool include_title = true;
};

// Reads params.in of the workspace: the "Add Date to Name" boxes (date, time, title) and
// the "Pelagra" radio. Values not found keep their defaults; a radio index that names
// neither format counts as the default format.
HomepageSettings read_homepage_settings(const protocol::Workspace& workspace);

// One home page plug-in as data: where its page is, its working files, its database name
// and how it filters the fetched page into the document file (progress lines to `err`).
struct HomepageClipper {
  const char* page_address;        // fetched by -s; the fixed page
  const char* page_file;           // where the host puts the fetched page
  const char* document_file;       // doc text for the builder
  const char* database_base_name;  // before the date and time options
  std::function<void(const protocol::Workspace&, const HomepageSettings&, std::ostream& err)>
      clip_page;
};

// -s: asks the host to fetch the page into its page file. Nothing of params.in is needed.
void start_homepage_task(const HomepageClipper& clipper, const protocol::Workspace& workspace);
// -r0: filters the fetched page and asks the host to build the doc; the build line is
// written even when there was nothing to filter.
void build_homepage_document(const HomepageClipper& clipper, const protocol::Workspace& workspace,
                             std::ostream& err);

protocol::Form homepage_form(const HomepageTexts& texts);

// The plug-in: banner, menu name, about text and form from `texts`, the page fetch error
// line, and the -s and -r0 handlers of `clipper` (its progress lines to the console's
// `err`).
PluginDescription homepage_plugin(const HomepageTexts& texts, HomepageClipper clipper);

}  // namespace plugin
