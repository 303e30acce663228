// The feed clipper as a plug-in description for the mode-switch frame, and its runs.
#pragma once
#include <string>
#include <vector>

#include "plugins/common/plugin_frame.h"
#include "plugins/feedclip/feed_list.h"
#include "plugins/feedclip/settings.h"

namespace feedclip {

// Texts, form and the -s, -r0 and -r1 runs.
plugin::PluginDescription description();

// -s: the host's list of delivered items for the database name (new items only), one
// fetch per feed line, then RETURN.
std::string first_script(const Settings& settings);

// The fetches a first pass asks for: the feeds that listed pages name and, with full
// articles, the items' own pages (for the host's reader view). Empty when none.
std::string second_round_requests(const std::vector<ListedFeed>& feeds, const Settings& settings);

}  // namespace feedclip
