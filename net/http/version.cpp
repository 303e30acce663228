// The report keeps its layout; it describes our own layer: POSIX sockets giving the
// version 1.1 interface (IPv4 and TCP only), on the running kernel.
#include "net/http/version.h"

#include <sys/utsname.h>

#include <string>

namespace http {

int report_version(std::FILE* out) {
  std::string description = "POSIX sockets, IPv4 and TCP only";
  utsname system{};
  if (::uname(&system) == 0)
    description += std::string(" (") + system.sysname + " " + system.release + ")";
  std::fprintf(out, "Winsock version %d.%d (%d.%d)\nDescription: %s\n", 1, 1, 1, 1,
               description.c_str());
  return 0;
}

}  // namespace http
