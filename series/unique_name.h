// One rule for every name the programs make or cut that another series already holds: the name
// gets "_2", "_3", ... at its end (cut to leave room within its width), the first one free.
#pragma once

#include <functional>
#include <string>

namespace stand {

// `name` when `taken` does not hold it; else the name cut to width - (length of "_<m>")
// characters (trailing blanks dropped) followed by "_<m>", for m = 2, 3, ... the first one that
// `taken` does not hold.
std::string unique_name(const std::string& name, int width,
                        const std::function<bool(const std::string&)>& taken);

} // namespace stand
