// Page file names and the byte-level writes on the collected text.
#include "plugins/pagegrab/work_files.h"

#include <unistd.h>

namespace pagegrab {

std::string page_file_name(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "clip%04d.tmp", number);
  return name;
}

bool end_file_here(std::FILE* stream) {
  if (std::fflush(stream) != 0) return false;
  long position = std::ftell(stream);
  if (position < 0) return false;
  return ::ftruncate(::fileno(stream), position) == 0;
}

}  // namespace pagegrab
