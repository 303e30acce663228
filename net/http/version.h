// The ver command's report on the socket layer in use.
#pragma once
#include <cstdio>

namespace http {

// "Winsock version %d.%d (%d.%d)\nDescription: %s\n" on `out`; result 0.
int report_version(std::FILE* out);

}  // namespace http
