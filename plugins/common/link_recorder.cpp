// The link recorder: anchor decisions, address resolution, the link list file.
#include "plugins/common/link_recorder.h"

namespace plugin {

int record_link(LinkRecorder&, std::string&, std::string_view, LinkTexts&) { return 0; }

void set_base_address(LinkRecorder& recorder, std::string_view page_address, std::FILE* page) {
  recorder.base_address = std::string(page_address);
  std::fseek(page, 0, SEEK_SET);
}

}  // namespace plugin
