// The CSV plug-in's -s and -r0 runs.
#include "plugins/tableclip/runs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/textfile.h"
#include "plugins/common/database_name.h"
#include "plugins/tableclip/settings.h"
#include "plugins/tableclip/table_script.h"
#include "plugins/tableclip/texts.h"
#include "plugins/tableclip/work_files.h"
#include "protocol/command_script.h"

namespace tableclip {
namespace {

// Reading a file as text ends at Ctrl-Z. The fetched table comes from outside, and the
// folio compiler ends a script line at Ctrl-Z, so one inside a cell would start a line of
// the table's choosing (a new object); the table therefore ends there.
constexpr char text_end_mark = '\x1a';

void cut_at_text_end(std::string& text) {
  std::size_t end = text.find(text_end_mark);
  if (end != std::string::npos) text.resize(end);
}

}  // namespace

void write_fetch_script(const protocol::Workspace& workspace, const plugin::Console&) {
  Settings settings = read_settings(workspace.params_path());
  workspace.write_status(protocol::CommandWriter()
                             .http_quoted(settings.location, fetched_file_name)
                             .message("Analyzing file...")
                             .again()
                             .text());
}

// Rows that no window can hold, named for the user: "Rows 17, 204 left out: ...".
std::string left_out_message(const std::vector<std::int64_t>& rows) {
  std::string text = rows.size() == 1 ? "Row " : "Rows ";
  for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? ", " : "") + std::to_string(rows[i]);
  return text + " left out: longer than a folio holds (" + std::to_string(script_line_limit - 1) +
         " characters a row)";
}

void convert_fetched_table(const protocol::Workspace& workspace, const plugin::Console&) {
  Settings settings = read_settings(workspace.params_path());
  std::string csv;
  std::string name = plugin::database_name(settings.name, settings.add_date, settings.add_time);
  // A missing csvin.tmp converts nothing; MAKEFOLIO is still asked for.
  if (!platform::read_text_file(workspace.path(fetched_file_name), csv)) {
    workspace.write_status(plugin::makefolio_request(script_file_name, name));
    return;
  }
  cut_at_text_end(csv);
  TableOptions options;
  options.title = settings.name;
  options.headers = settings.headers;
  options.skip_first_row = settings.skip_first_row;
  options.skip_empty_rows = settings.skip_empty_rows;
  options.edit_button = settings.edit_button;
  options.maximum_column_width = settings.maximum_column_width;
  TableParts table = build_table_parts(csv, options);
  // One folio a part, in order, each named so that it sorts in its place.
  protocol::CommandWriter commands;
  for (std::size_t part = 1; part <= table.scripts.size(); ++part) {
    std::string suffix = part_suffix(part, table.scripts.size());
    std::string part_name =
        name.substr(0, plugin::database_name_limit - std::min(suffix.size(), name.size())) + suffix;
    workspace.write(part_script_file_name(part), table.scripts[part - 1]);
    commands.make_folio(part_script_file_name(part), part_name);
  }
  // Left-out rows are a missed part of the table: the host names them and ends with status 3.
  if (!table.left_out.empty()) commands.missed(left_out_message(table.left_out));
  workspace.write_status(commands.done().text());
}

plugin::PluginDescription description() {
  return {banner(),   menu_name(),        about_text(),         form(),
          error_line, write_fetch_script, convert_fetched_table};
}

}  // namespace tableclip
