// Mode -r1: the second pass appends each linked page, labelled and bookmarked, to the
// collected text and ends in the build request.
#pragma once
#include <ostream>
#include <string>

#include "plugins/common/plugin_frame.h"
#include "plugins/pagegrab/link_list.h"
#include "plugins/pagegrab/settings.h"

namespace pagegrab {

// The heading written before linked page `page_number`, from link record `record_number`.
std::string linked_page_heading(const Settings& settings, int record_number, int page_number,
                                const std::string& name);

// "Opened ..." lines go to the console's `out`, progress lines to its `err`.
void run_second_return(const protocol::Workspace& workspace, const plugin::Console& console);

}  // namespace pagegrab
