// The report tree as JSON for scripts: one object per record, in field order.
#pragma once
#include <ostream>

#include "formats/report/report.h"

namespace pdbdump {

void write_json(std::ostream& out, const formats::report::Node& node);

}  // namespace pdbdump
