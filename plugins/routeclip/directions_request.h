// The fetch script of the -s run and of the address retry.
#pragma once
#include <string>

#include "plugins/routeclip/settings.h"

namespace routeclip {

// "HTTP http://<directions host>/directions/main.adp?go=1&1y=US&1a=...&2z=<end ZIP>
// drivein.tmp", the progress message and RETURN, each line ending in "\n". The values
// are used as encoded, so the query never holds a blank.
std::string directions_request(const Route& route);

}  // namespace routeclip
