// Check of the option codes and counts of a batch entry.
#pragma once

#include <string_view>

namespace stand {

// Replaces every invalid option code and count in detdata by its replacement value, in a
// fixed order; most replacements are shown as the prefix (trailing blanks dropped) followed
// by the option's message, each waiting for a key.
void par_valid(std::string_view prefix);

} // namespace stand
