// The address retry: when the service could not match an address it answers with a
// warning page whose input fields propose the addresses it understood.
#pragma once
#include <cstddef>
#include <cstdio>

#include "plugins/routeclip/settings.h"

namespace routeclip {

// A proposed address is read up to this many bytes.
inline constexpr std::size_t proposal_limit = 40;

// If `page` is a warning page, reads the proposed start and end addresses, writes a
// "* Using FROM address: ..." / "* Using TO address: ..." line to `text` for each and
// puts its encoding into `route`. True when at least one address was proposed. The page
// is left at its start whenever the warning was found, else where the failed search left it.
bool take_proposed_addresses(std::FILE* page, std::FILE* text, Route& route);

}  // namespace routeclip
