#include "series/index_read.h"

#include <string>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "series/raw_format.h"

namespace rawfmt {

void align_first(std::string& line, const std::string& where) {
    IndexLine l;
    if (!parse_index(line, l))
        return;                                   // the reader refuses the line
    const int place = l.year - decade_of(l.year); // pairs before the year's own
    bool padded = true;
    for (int k = 0; k < place; ++k)
        padded = padded && index_filler(l.v[k], l.d[k]);
    if (padded)
        return;
    bool fillers = true; // the last `place` pairs pad the line
    for (int k = 10 - place; k < 10; ++k)
        fillers = fillers && index_filler(l.v[k], l.d[k]);
    // Pairs of 7 columns from column 11.
    const std::string pairs = core::pad(core::sub(line, 11, 70), 70);
    const std::string filler = core::fmt_i(kNoData, 4) + core::fmt_i(0, 3);
    std::string moved = core::pad(core::sub(line, 1, 10), 10);
    for (int k = 0; k < place; ++k)
        moved += filler;
    const std::string tail = line.size() > 80 ? line.substr(80) : std::string();
    if (!fillers) {
        // The values before the year's place are not read: padding in their pairs.
        line = moved + pairs.substr(static_cast<std::size_t>(7 * place)) + tail;
        core::message(where + "values before " + std::to_string(l.year) + "'s place in its decade not read");
        return;
    }
    // The first 10 - place pairs move `place` pairs on.
    line = moved + pairs.substr(0, static_cast<std::size_t>(7 * (10 - place))) + tail;
    core::message(where + "the values of " + std::to_string(l.year) +
                  " begin in the line's first pair: read as the years " + std::to_string(l.year) + " to " +
                  std::to_string(decade_of(l.year) + 9));
}

} // namespace rawfmt
