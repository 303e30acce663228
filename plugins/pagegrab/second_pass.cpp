// The -r1 run: linked pages after the first pass's text, then MAKEDOC.
#include "plugins/pagegrab/second_pass.h"

#include <vector>

#include "platform/textfile.h"
#include "plugins/common/database_name.h"
#include "plugins/common/link_recorder.h"
#include "plugins/common/scan_window.h"
#include "plugins/pagegrab/page_text.h"
#include "plugins/pagegrab/work_files.h"

namespace pagegrab {
namespace {

// Appends the linked pages to the collected text and then asks for the doc build.
// run_second_return reads the settings, opens the text for update and hands it to
// append_linked_pages, which sets the write position, walks the link records, writes a heading for
// each new link and filters that link's page file in below it. These steps share one output stream
// and write at its current position, so the order of the calls is the order of the text. The file
// is cut at that position last and closed before the request is written.
constexpr const char* doc_markup_heading =
    "\r\n\r\n<LABEL TARGET=\"$LABEL%04d\"><BOOKMARK NAME=\"%s\">"
    "<HEADER TEXT=\"Page %d - %s\" ALIGN=CENTER>\r\n";
constexpr const char* generic_heading = "\r\n\r\n\xBB\xBB %s\r\n------ Page %d - %s\r\n";
constexpr std::size_t bookmark_name_limit = 15;

// A failed seek counts as not empty, so the page still goes through the title, start and body
// steps. Otherwise the page is left at its start for them.
bool is_empty_file(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  bool empty = std::ftell(file) == 0;
  std::rewind(file);
  return empty;
}

// Continues at the first pass's end-of-file marker (replacing it), or at the end.
void position_after_first_pass(std::FILE* output) {
  if (plugin::find_occurrence(output, end_of_file_marker, 1, true) == 0) {
    std::fseek(output, std::ftell(output), SEEK_SET);  // from reading to writing
  } else {
    std::fseek(output, 0, SEEK_END);
  }
}

void append_linked_page(const protocol::Workspace& workspace, const Settings& settings,
                        std::FILE* output, const LinkRecord& record, int file_number,
                        std::ostream& out, std::ostream& err) {
  // An address that was never requested has no page of its own.
  if (!is_single_word_address(record.address)) return;
  // File numbers follow the record's place in the link list, duplicates included. With records
  // new, DUPE, new, the files are clip0001.tmp and clip0003.tmp while the page numbers are 2 and
  // 3.
  std::string file_name = page_file_name(file_number);
  platform::File page = platform::open_file(workspace.path(file_name), "rb");
  if (!page) return;
  if (is_empty_file(page.get())) {
    write_bytes(output, "Page Unavailable");
    return;
  }
  out << "Opened " << file_name << "\n";
  err << "Scanning title\n";
  // The three steps share the page's read position, so their order matters: the start marker is
  // looked for from where the title step stopped, and the body begins where that search ended.
  write_title(page.get(), output, settings, Pass::second, nullptr);
  skip_to_start(page.get(), settings);
  write_body(page.get(), output, settings, nullptr);
}

void append_linked_pages(const protocol::Workspace& workspace, const Settings& settings,
                         std::FILE* output, std::ostream& out, std::ostream& err) {
  position_after_first_pass(output);
  platform::File link_list = platform::open_file(workspace.path(plugin::link_list_file_name), "rb");
  if (link_list) {
    std::vector<LinkRecord> records = read_link_list(link_list.get());
    // The first pass's text counts as page 1, so the first linked page is headed as page 2.
    int page_number = 1;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!records[i].is_new_link) continue;  // a DUPE shares an earlier record's page
      ++page_number;
      int record_number = static_cast<int>(i);
      write_bytes(output,
                  linked_page_heading(settings, record_number, page_number, records[i].name));
      append_linked_page(workspace, settings, output, records[i], record_number + 1, out, err);
    }
  }
  if (!settings.doc_markup_output()) write_bytes(output, "<\xBB\xBB>");
  // The file is opened without truncation, so old bytes past the last write would otherwise stay
  // in the doc.
  end_file_here(output);
}

}  // namespace

std::string linked_page_heading(const Settings& settings, int record_number, int page_number,
                                const std::string& name) {
  // The name goes in at most twice, and the 256 spare bytes hold the fixed text and the numbers.
  std::vector<char> text(name.size() * 2 + 256);
  if (settings.doc_markup_output()) {
    // Only the bookmark is shortened, to 15 bytes; the header shows the full name.
    std::string bookmark = name.substr(0, bookmark_name_limit);
    std::snprintf(text.data(), text.size(), doc_markup_heading, record_number, bookmark.c_str(),
                  page_number, name.c_str());
  } else {
    std::snprintf(text.data(), text.size(), generic_heading, name.c_str(), page_number,
                  name.c_str());
  }
  return text.data();
}

void run_second_return(const protocol::Workspace& workspace, const plugin::Console& console) {
  Settings settings = read_settings(workspace.params_path());
  if (!settings.options.clip_linked_pages) {
    settings.start_marker.clear();
    settings.end_marker.clear();
  }
  // This mode needs an existing file and keeps its contents. If the open fails, no page is added
  // but the build request is still written.
  platform::File output = platform::open_file(workspace.path(clip_output_name), "r+b");
  if (output) {
    append_linked_pages(workspace, settings, output.get(), console.out, console.err);
    // Closing flushes the buffered text before the request names the file.
    output.reset();
  }
  std::string name = plugin::database_name(settings.database_name, settings.options.add_date,
                                           settings.options.add_time);
  workspace.write_status(
      plugin::makedoc_request(clip_output_name, name, settings.output_format, true));
}

}  // namespace pagegrab
