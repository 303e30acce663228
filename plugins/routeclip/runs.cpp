// The -s, -r0 and -r1 runs of the driving directions plug-in and its description.
#include "plugins/routeclip/runs.h"

#include "platform/files.h"
#include "platform/textfile.h"
#include "plugins/common/database_name.h"
#include "plugins/routeclip/address_retry.h"
#include "plugins/routeclip/directions_page.h"
#include "plugins/routeclip/directions_request.h"
#include "plugins/routeclip/settings.h"
#include "plugins/routeclip/texts.h"
#include "plugins/routeclip/work_files.h"

namespace routeclip {
namespace {

enum class Pass { first, second };

// What the run did with the fetched page.
enum class Outcome { built, retrying };

// The shared body of -r0 and -r1, up to the build line. -r0 starts the doc text with the
// title and may instead ask for a second fetch; -r1 appends to the text -r0 left.
Outcome clip_directions(const protocol::Workspace& workspace, Pass pass, RouteSettings& settings) {
  platform::File page = platform::open_file(workspace.path(directions_page_file), "rb");
  if (!page) return Outcome::built;
  platform::File text =
      platform::open_file(workspace.path(builder_input_file), pass == Pass::first ? "wb" : "r+b");
  if (!text) return Outcome::built;

  if (pass == Pass::first) {
    std::string title = directions_title(settings.route, settings.output_format);
    std::fwrite(title.data(), 1, title.size(), text.get());
    if (take_proposed_addresses(page.get(), text.get(), settings.route)) {
      page.reset();
      text.reset();
      platform::remove_file(workspace.path(directions_page_file));
      workspace.write_status(directions_request(settings.route));
      return Outcome::retrying;
    }
  }
  convert_directions(page.get(), text.get(), settings.output_format);
  return Outcome::built;
}

void run_return(const protocol::Workspace& workspace, Pass pass) {
  RouteSettings settings = read_settings(workspace);
  if (clip_directions(workspace, pass, settings) == Outcome::retrying) return;
  // The build line goes out even when there was no page or no text file to convert.
  workspace.write_status(plugin::makedoc_request(builder_input_file,
                                                 plugin::cut_database_name(settings.database_name),
                                                 settings.output_format));
}

}  // namespace

void start_task(const protocol::Workspace& workspace, const plugin::Console&) {
  workspace.write_status(directions_request(read_settings(workspace).route));
}

void build_directions(const protocol::Workspace& workspace, const plugin::Console&) {
  run_return(workspace, Pass::first);
}

void build_retried_directions(const protocol::Workspace& workspace, const plugin::Console&) {
  run_return(workspace, Pass::second);
}

plugin::PluginDescription description() {
  return {
      banner_text(),
      menu_name(),
      about_text(),
      settings_form(),
      plugin::page_fetch_error,
      start_task,
      build_directions,
      build_retried_directions,
  };
}

}  // namespace routeclip
