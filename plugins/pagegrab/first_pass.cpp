// The -r0 run: address lines, titles and bodies of the list pages, links-only mode, then
// the next script.
#include "plugins/pagegrab/first_pass.h"

#include <vector>

#include "platform/files.h"
#include "platform/textfile.h"
#include "plugins/common/database_name.h"
#include "plugins/pagegrab/link_list.h"
#include "plugins/pagegrab/page_text.h"
#include "plugins/pagegrab/work_files.h"
#include "protocol/command_script.h"

namespace pagegrab {
namespace {

struct FirstPass {
  const protocol::Workspace& workspace;
  const Settings& settings;
  std::FILE* output;
  std::ostream& err;
  plugin::LinkRecorder recorder;
  std::vector<long> marker_positions;  // where each end-of-file marker was written
};

void copy_bytes(std::FILE* page, std::FILE* output) {
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, page)) > 0)
    std::fwrite(buffer, 1, got, output);
}

// Links-only mode: everything after the last link is dropped and the marker ends the file.
void end_with_marker(FirstPass& pass) {
  std::fseek(pass.output, pass.recorder.links_only_position, SEEK_SET);
  write_bytes(pass.output, "\r\n\r\n");
  pass.marker_positions.push_back(std::ftell(pass.output));
  write_bytes(pass.output, end_of_file_marker);
  end_file_here(pass.output);
}

void filter_list_page(FirstPass& pass, std::FILE* page) {
  const Options& options = pass.settings.options;
  plugin::LinkRecorder& recorder = pass.recorder;
  pass.err << "Scanning title\n";
  write_title(page, pass.output, pass.settings, Pass::first, &recorder);
  pass.err << "Scanning body\n";
  bool links_only = recorder.active() && options.links_only;
  if (links_only) recorder.links_only_position = std::ftell(pass.output);
  skip_to_start(page, pass.settings);
  write_body(page, pass.output, pass.settings, &recorder);
  if (links_only) end_with_marker(pass);
  if (!pass.settings.doc_markup_output() && !recorder.active())
    write_bytes(pass.output, "<\xBB\xBB>");
}

void clip_list_page(FirstPass& pass, int number) {
  const std::string& entry = pass.settings.addresses[static_cast<std::size_t>(number)];
  platform::File link_list;
  if (pass.settings.link_recording()) {
    link_list = platform::open_file(pass.workspace.path(plugin::link_list_file_name), "w+b");
  }
  // An empty entry was not fetched, so a page file of that number is left over from an
  // earlier task: it is passed over like a missing one.
  platform::File page;
  if (!entry.empty()) page = platform::open_file(pass.workspace.path(page_file_name(number)), "rb");
  if (page) {
    pass.recorder.link_list = link_list.get();
    if (pass.recorder.active()) plugin::set_base_address(pass.recorder, entry, page.get());
    if (pass.settings.options.include_address) write_bytes(pass.output, entry + "\r\n");
    if (pass.settings.options.convert_from_html) {
      filter_list_page(pass, page.get());
    } else {
      copy_bytes(page.get(), pass.output);
    }
    pass.recorder.link_list = nullptr;
  }
}

// With no link pass to follow, the end-of-file markers of links-only mode would stay in
// the document; they are taken out (the text around them stays).
void remove_markers(const std::string& path, const std::vector<long>& positions) {
  std::string text;
  if (positions.empty() || !platform::read_binary_file(path, text)) return;
  std::string_view marker = end_of_file_marker;
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    auto at = static_cast<std::size_t>(*it);
    if (at <= text.size() && text.compare(at, marker.size(), marker) == 0)
      text.erase(at, marker.size());
  }
  platform::write_binary_file(path, text);
}

}  // namespace

plugin::LinkSettings link_settings(const Settings& settings) {
  plugin::LinkSettings link;
  link.links_from_text = settings.options.links_from_text;
  link.links_from_images = settings.options.links_from_images;
  link.skip_off_domain = settings.options.skip_off_domain;
  link.skip_non_html = settings.options.skip_non_html;
  link.links_only = settings.options.links_only;
  link.output_format =
      settings.doc_markup_output() ? plugin::doc_markup_format : plugin::generic_doc_format;
  return link;
}

std::string link_requests(std::FILE* link_list) {
  std::vector<LinkRecord> records = read_link_list(link_list);
  protocol::CommandWriter script;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The host splits the line at blanks: an address that is not one word is never
    // passed on (the recorder encodes blanks, so this guards the file alone).
    if (!records[i].is_new_link || !is_single_word_address(records[i].address)) continue;
    script.http(records[i].address, page_file_name(static_cast<int>(i) + 1));
  }
  return script.again().text();
}

void run_first_return(const protocol::Workspace& workspace, const plugin::Console& console) {
  Settings settings = read_settings(workspace.params_path());
  std::string output_path = workspace.path(clip_output_name);
  platform::File output = platform::open_file(output_path, "wb");
  FirstPass pass{workspace, settings, output.get(), console.err, {}, {}};
  pass.recorder.settings = link_settings(settings);
  if (output) {
    for (std::size_t j = 0; j < settings.addresses.size(); ++j)
      clip_list_page(pass, static_cast<int>(j));
    output.reset();
  }
  std::string name = plugin::database_name(settings.database_name, settings.options.add_date,
                                           settings.options.add_time);
  if (pass.recorder.new_link_count > 0) {
    // A link list that cannot be read back leaves an empty script.
    platform::File link_list =
        platform::open_file(workspace.path(plugin::link_list_file_name), "rb");
    workspace.write_status(link_list ? link_requests(link_list.get()) : "");
    return;
  }
  remove_markers(output_path, pass.marker_positions);
  workspace.write_status(plugin::makedoc_request(clip_output_name, name, settings.output_format));
}

}  // namespace pagegrab
