#include "series/index_read.h"

#include <algorithm>
#include <string>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "series/raw_format.h"

namespace rawfmt {

bool is_decade_line(const std::string& line) {
    IndexLine l;
    return core::sub(line, 10, 1) != " " && parse_index(line, l);
}

bool index_has_data(const std::string& line) {
    if (core::trim(line).empty())
        return false;
    const std::string pairs = core::trim(core::sub(line, 11, 71));
    return pairs.empty() || pairs.find_first_not_of("90 ") != std::string::npos;
}

bool index_damaged(const std::string& line) {
    return !is_decade_line(line) && index_has_data(line) && holds_numbers(line);
}

std::string index_site_name(const std::string& line) {
    return core::rtrim(core::sub(line, 1, core::sub(line, 6, 1) == "-" ? 5 : 6));
}

IndexHead chronology_start(std::string& line, const int& at, const std::function<bool(int&)>& next,
                           const std::string& file) {
    IndexHead h;
    // Blank lines between chronologies are no title lines.
    while (core::trim(line).empty())
        if (!next(h.status))
            return h;
    if (index_damaged(line)) {
        h.kind = IndexStart::damaged;
        h.name = index_site_name(line);
        return h;
    }
    if (is_decade_line(line)) {
        h.kind = IndexStart::decade;
        h.name = index_site_name(line);
        return h;
    }
    h.name = core::rtrim(core::sub(line, 21, 20));
    const int name_at = at;
    bool text = index_has_data(line); // more than no-data lines since the name line
    for (int t = 0; t < 3; ++t) {
        do {
            if (!next(h.status)) {
                h.kind = IndexStart::end;
                if (h.status == -1 && text)
                    core::message(file + " line " + std::to_string(name_at) +
                                  " - a name line without decade lines, not read");
                return h;
            }
        } while (core::trim(line).empty());
        text = text || index_has_data(line);
        if (is_decade_line(line)) {
            h.kind = IndexStart::decade;
            return h;
        }
        if (index_damaged(line)) {
            h.kind = IndexStart::damaged;
            if (h.name.empty())
                h.name = index_site_name(line);
            return h;
        }
    }
    h.kind = IndexStart::no_decade;
    return h;
}

void say_read(const IndexChron& c, const std::string& file, int first_line) {
    const auto at_line = [&](int n) { return file + " line " + std::to_string(first_line + n - 1); };
    for (const IndexGap& g : c.gaps)
        core::message(at_line(g.at) + " - no decade line for " + std::to_string(g.from) + " to " +
                      std::to_string(g.to) + ", read as years without data");
    for (const IndexShift& m : c.shifts)
        core::message(at_line(m.at) + " - the values of the " + std::to_string(m.year) + " line read from " +
                      std::to_string(m.read_at) + ": the line before holds values up to " +
                      std::to_string(m.read_at - 1));
    if (c.nodata_depth > 0)
        core::message(file + " - " + core::rtrim(c.site) + ": " + std::to_string(c.nodata_depth) +
                      (c.nodata_depth == 1 ? " year" : " years") +
                      " of 9990 (no data) with a depth above 0 read as without data, the first " +
                      std::to_string(c.nodata_first));
}

bool no_year_with_data(const IndexChron& c, const std::string& file, const std::string& name) {
    const auto data = [](const IndexRow& r) { return r.value != kNoData; };
    if (std::any_of(c.rows.begin(), c.rows.end(), data))
        return false;
    core::message(file + " - " + core::rtrim(name) + " not read: no year with data");
    return true;
}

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
