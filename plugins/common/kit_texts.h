// Texts the kit's plug-ins share: the kit maker's web server, the update control that
// downloads a plug-in from it, and the layout of the site clippers' banner and about text.
#pragma once
#include <string>
#include <string_view>

#include "protocol/form.h"

namespace plugin {

// The kit maker's web server.
inline constexpr const char* maker_host = "www.quorvane.example";

// Form texts several plug-ins share. The params reader finds the values by the same
// texts, so each is written once here.
inline constexpr const char* palm_file_name_label = "Palm File Name";
inline constexpr const char* add_date_caption = "Add Date to Name";
inline constexpr const char* add_time_caption = "Add Time to Name";
inline constexpr const char* doc_markup_choice = "Pelagra";
inline constexpr const char* generic_doc_choice = "Generic Doc";

// The line of our own choice under the title of a site clipper's banner and about text.
inline constexpr const char* kit_line = "Part of the Quorvane desktop kit";

// "http://www.quorvane.example/download/plugins/<plugin_name>.zip"
std::string update_address(std::string_view plugin_name);
// The UPDATE control of the form: "<plugin_name>.exe", its update address, `caption`.
protocol::Control plugin_update_control(std::string_view plugin_name, std::string caption);

// "<title>\n<version>\n<kit line>\n\n<description>"; the description ends in "\n".
std::string site_about_text(std::string_view title, std::string_view version,
                            std::string_view description);
// "<title>\n<kit line>\n\n<description>"
std::string site_banner_text(std::string_view title, std::string_view description);

}  // namespace plugin
