// cliphost serve: the plug-ins' forms, saved tasks and runs as pages of a local web
// server on 127.0.0.1, over the same core as cliphost run.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "cliphost/options/command_options.h"
#include "cliphost/options/environment.h"

namespace cliphost::serve {

// What a wrong serve command line shows.
inline constexpr const char* serve_usage_text =
    "Usage: cliphost serve [--port N] [--tasks DIR] [--out DIR] [--plugins DIR]\n"
    "  --port N       the port on 127.0.0.1 (default 8080; 0 picks a free one)\n"
    "  --tasks DIR    where saved tasks are kept (default tasks)\n"
    "  --out DIR      the output folder, the install queue (default out)\n"
    "  --plugins DIR  every program there is a plug-in (default: the kit's beside cliphost)\n";

// `arguments` after "serve": [--port N] [--tasks DIR] [--out DIR] [--plugins DIR].
// Serves until SIGINT or SIGTERM. The address goes to `out` once the server listens;
// problems go to `err`. 0 after a clean stop, 1 when the port cannot be had (in use,
// or the address cannot be bound) or a folder cannot be made, exit_usage (2) for a wrong
// command line.
int serve_command(const std::vector<std::string>& arguments, const HostEnvironment& environment,
                  std::ostream& out, std::ostream& err);

}  // namespace cliphost::serve
