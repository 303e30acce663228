// The runs of the feed clipper. -s asks for the delivered list and the feeds; -r0 reads
// them and asks for the feeds that pages name and the items' pages, or finishes; -r1
// reads everything again and finishes. Finishing writes the doc and its build request,
// the reasons of feeds that could not be used, and the items delivered for the host to
// keep; with nothing new it writes no doc.
#include "plugins/feedclip/runs.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "plugins/common/database_name.h"
#include "plugins/feedclip/feed_doc.h"
#include "plugins/feedclip/texts.h"
#include "plugins/feedclip/work_files.h"
#include "protocol/command_script.h"

namespace feedclip {
namespace {

// The key the host keeps the delivered list under: the name before any date.
std::string list_name(const Settings& settings) {
  return plugin::cut_database_name(settings.database_name);
}

std::string feeds_text(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " feed" : " feeds");
}

void write_delivering(const protocol::Workspace& workspace, const std::vector<ListedFeed>& feeds) {
  std::string lines;
  for (const ListedFeed& feed : feeds)
    for (std::size_t index : feed.chosen)
      lines += identity_line(feed.feed.items[index].identity()) + "\n";
  platform::write_binary_file(workspace.path(delivering_file), lines);
}

// One script line per reason; the fetches that failed the host has named already.
protocol::CommandWriter missed_lines(const std::vector<ListedFeed>& feeds) {
  protocol::CommandWriter lines;
  for (const ListedFeed& feed : feeds)
    if (!feed.usable && !feed.fetch_failed) lines.missed(feed.reason);
  return lines;
}

std::string all_reasons(const std::vector<ListedFeed>& feeds) {
  std::string reasons;
  for (const ListedFeed& feed : feeds) reasons += (reasons.empty() ? "" : "; ") + feed.reason;
  return reasons;
}

void finish(const protocol::Workspace& workspace, const Settings& settings,
            const std::vector<ListedFeed>& feeds, Pass pass) {
  std::size_t usable = 0, items = 0;
  for (const ListedFeed& feed : feeds) {
    usable += feed.usable;
    items += feed.chosen.size();
  }
  if (usable == 0) {
    workspace.write_status(feeds.empty() ? "ERROR: No feed to read"
                                         : "ERROR: No feed could be read: " + all_reasons(feeds));
    return;
  }
  protocol::CommandWriter script = missed_lines(feeds);
  if (items == 0) {
    workspace.write_status(script.message("No new items in " + feeds_text(usable)).done().text());
    return;
  }
  platform::File output = platform::open_file(workspace.path(document_file), "wb");
  if (output) {
    const platform::LocalClock& clock = platform::local_clock();
    write_feed_doc(output.get(), feeds, settings, workspace, pass,
                   clock.short_date ? clock.short_date() : "");
    output.reset();
  }
  std::string name = plugin::database_name(settings.database_name, settings.add_date, false);
  script.make_doc(document_file, name, settings.doc_markup_output() ? "/t" : "");
  if (settings.new_items_only) {
    write_delivering(workspace, feeds);
    script.remember(list_name(settings), delivering_file);
  }
  workspace.write_status(script.done().text());
}

void run_start(const protocol::Workspace& workspace, const plugin::Console&) {
  workspace.write_status(first_script(read_settings(workspace.params_path())));
}

void run_first_return(const protocol::Workspace& workspace, const plugin::Console&) {
  Settings settings = read_settings(workspace.params_path());
  std::vector<ListedFeed> feeds = list_feeds(workspace, settings, Pass::first);
  std::string requests = second_round_requests(feeds, settings);
  if (!requests.empty()) {
    workspace.write_status(requests);
    return;
  }
  finish(workspace, settings, feeds, Pass::first);
}

void run_second_return(const protocol::Workspace& workspace, const plugin::Console&) {
  Settings settings = read_settings(workspace.params_path());
  finish(workspace, settings, list_feeds(workspace, settings, Pass::second), Pass::second);
}

}  // namespace

std::string first_script(const Settings& settings) {
  if (settings.feeds.empty()) return "ERROR: No feed to read";
  protocol::CommandWriter script;
  if (settings.new_items_only) script.recall(list_name(settings), delivered_file);
  for (std::size_t i = 0; i < settings.feeds.size(); ++i)
    script.http_quoted(settings.feeds[i], feed_file_name(static_cast<int>(i)));
  return script.message("Reading Feeds...").again().text();
}

std::string second_round_requests(const std::vector<ListedFeed>& feeds, const Settings& settings) {
  protocol::CommandWriter script;
  bool any = false;
  for (const ListedFeed& feed : feeds) {
    if (feed.announced) {
      script.http_quoted(*feed.announced, found_feed_file_name(feed.line));
      any = true;
    }
    for (std::size_t index : feed.chosen) {
      const FeedItem& item = feed.feed.items[index];
      if (!wants_page(feed, item, settings)) continue;
      script.http_article(item.link, item_page_file_name(feed.line, static_cast<int>(index)));
      any = true;
    }
  }
  if (!any) return {};
  return script.message("Fetching Articles...").again().text();
}

plugin::PluginDescription description() {
  plugin::PluginDescription plugin;
  plugin.banner = banner;
  plugin.menu_name = menu_name;
  plugin.about = about_text;
  plugin.form = feedclip_form();
  plugin.error_line = plugin::page_fetch_error;
  plugin.start = run_start;
  plugin.first_return = run_first_return;
  plugin.second_return = run_second_return;
  return plugin;
}

}  // namespace feedclip
