/*
 * Puts numbered endings on a taken name until the caller's test finds one free, starting again
 * from the original name each time.
 */
#include "series/unique_name.h"

#include <algorithm>

#include "core/text.h"

namespace stand {

std::string unique_name(const std::string& name, int width,
                        const std::function<bool(const std::string&)>& taken) {
    if (!taken(name))
        return name;
    std::string unique;
    for (int m = 2; unique.empty() || taken(unique); ++m) {
        std::string tail(1, '_'); // appended, not "_" + ...: g++ 12 warns falsely on that at -O3
        tail += std::to_string(m);
        // The ending's length sets the cut: at width 8, "_2" leaves six characters, "_10" five.
        unique = core::rtrim(core::cut(name, std::max(0, width - static_cast<int>(tail.size())))) + tail;
    }
    return unique;
}

} // namespace stand
