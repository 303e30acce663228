// The shared update control and the site clippers' banner and about layout.
#include "plugins/common/kit_texts.h"

#include <utility>

namespace plugin {

// Composes a plug-in's download address and the site clippers' title texts by plain string
// joining, with no state. The name goes into the address as given, without escaping.
std::string update_address(std::string_view plugin_name) {
  return std::string("http://") + maker_host + "/download/plugins/" + std::string(plugin_name) +
         ".zip";
}

protocol::Control plugin_update_control(std::string_view plugin_name, std::string caption) {
  return protocol::update_control(std::string(plugin_name) + ".exe", update_address(plugin_name),
                                  std::move(caption));
}

// The description goes last and unchanged, so the closing line feed has to come from the caller.
std::string site_about_text(std::string_view title, std::string_view version,
                            std::string_view description) {
  return std::string(title) + "\n" + std::string(version) + "\n" + kit_line + "\n\n" +
         std::string(description);
}

std::string site_banner_text(std::string_view title, std::string_view description) {
  return std::string(title) + "\n" + kit_line + "\n\n" + std::string(description);
}

}  // namespace plugin
