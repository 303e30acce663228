// pagegrab: the page clipper plug-in, started by the host with one mode switch.
#include <iostream>

#include "plugins/pagegrab/runs.h"

int main(int argc, char** argv) {
  return pagegrab::run_pagegrab(argc >= 2 ? argv[1] : nullptr, std::cout, std::cerr);
}
