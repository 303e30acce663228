// The settings, -s and -r0 of the plug-ins that clip one fixed home page.
#include "plugins/common/homepage_clipper.h"

#include <string>

#include "plugins/common/database_name.h"
#include "plugins/common/kit_texts.h"
#include "plugins/common/params_reader.h"
#include "protocol/command_script.h"

namespace plugin {

// Turns two pieces of data, the texts and the clipper, into a plug-in that clips one fixed web
// page. homepage_plugin puts two steps behind the frame's callbacks: the start handler asks the
// host to fetch the page, and the first-return handler reads the form values, filters the page and
// asks for the build. The steps share no variables; the fetched page reaches the second one
// through the workspace.
HomepageSettings read_homepage_settings(const protocol::Workspace& workspace) {
  HomepageSettings settings;
  ParamsReader reader;
  // The three targets follow the box order in homepage_form: date, time, title. Reordering the
  // captions there without these pointers would store a tick in the wrong setting.
  reader
      .checkbox_by_caption(add_date_caption,
                           {&settings.add_date, &settings.add_time, &settings.include_title})
      .choice(doc_markup_choice, &settings.output_format);
  reader.read(workspace);
  // From here on the value is one of the two formats, so clip_page and makedoc_request need no
  // case for a stray index.
  if (settings.output_format != generic_doc_format) settings.output_format = doc_markup_format;
  return settings;
}

void start_homepage_task(const HomepageClipper& clipper, const protocol::Workspace& workspace) {
  workspace.write_status(protocol::CommandWriter()
                             .http(clipper.page_address, clipper.page_file)
                             .message("Analyzing Page...")
                             .again()
                             .text());
}

void build_homepage_document(const HomepageClipper& clipper, const protocol::Workspace& workspace,
                             std::ostream& err) {
  HomepageSettings settings = read_homepage_settings(workspace);
  // Filtering comes before the build request because that request names the document file
  // clip_page fills.
  clipper.clip_page(workspace, settings, err);
  std::string name =
      database_name(clipper.database_base_name, settings.add_date, settings.add_time);
  workspace.write_status(makedoc_request(clipper.document_file, name, settings.output_format));
}

protocol::Form homepage_form(const HomepageTexts& texts) {
  return {
      std::string(texts.site) + " Homepage (" + texts.host + ")",
      {
          plugin_update_control(texts.program, std::string("Update ") + texts.site + " Plug-in"),
          protocol::checkbox_control(
              {0, 0, 1}, {add_date_caption, add_time_caption, "Include Title in Page"}, "Options"),
          protocol::radio_control(0, {doc_markup_choice, generic_doc_choice}, "Output Format"),
      }};
}

PluginDescription homepage_plugin(const HomepageTexts& texts, HomepageClipper clipper) {
  PluginDescription plugin;
  plugin.banner = site_banner_text(texts.title_line, texts.description);
  plugin.menu_name = std::string(texts.site) + " (" + texts.host + ")";
  plugin.about = site_about_text(texts.title_line, texts.version, texts.description);
  plugin.form = homepage_form(texts);
  plugin.error_line = page_fetch_error;
  // Each handler keeps its own copy of the clipper, since the parameter is gone once this function
  // returns.
  plugin.start = [clipper](const protocol::Workspace& workspace, const Console&) {
    start_homepage_task(clipper, workspace);
  };
  plugin.first_return = [clipper](const protocol::Workspace& workspace, const Console& console) {
    build_homepage_document(clipper, workspace, console.err);
  };
  return plugin;
}

}  // namespace plugin
