// Series of a Tucson file refused: said with the line and why, their lines passed over up to the
// next series.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/text.h"
#include "series/fields.h"
#include "series/tucson_parse.h"
#include "series/tucson_parts.h"
#include "series/tucson_read.h"

namespace rawfmt {

// A line that does not read refuses its series: said with the line, the field and why.
void TucsonParse::bad_line(const TucsonLine& x, std::string_view text) {
    const std::string fault = tucson_fault(text, x);
    problems_.refuse(x.name, "line " + std::to_string(line_no()) + ", " + fault +
                                 (fault.find("a tab") == std::string::npos ? tab_note(text) : ""));
}

// A line that does not read spoils its series: a year that does not read is said each time,
// values the first time.
void TucsonParse::spoil(const TucsonLine& x, std::string_view text) {
    if (x.year_f == kBad || !spoiled_)
        bad_line(x, text);
    spoiled_ = true;
}

// Passes over the lines of the series `x` is a line of, up to the first line of another left
// in `x`; true when the file ends first.
bool TucsonParse::pass_series(TucsonLine& x) {
    card_run_ = false;
    std::string bad = x.name;
    do {
        if (next_parsed(x))
            return true;
    } while (same_series(bad, x.name));
    return false;
}

// Passes over the lines of a series named `name` whose line `x` carries a damaged name,
// lines of either name through the first holding an end marker, up to the first line of
// another series left in `x`; true when the file ends first. Lines of the other name that
// the series' own name does not follow again may be a series of their own after a lost end
// marker: more than one such line is said by that name.
bool TucsonParse::pass_damaged(TucsonLine& x, std::string name) {
    card_run_ = false;
    const std::string other = x.name;
    const int first = line_no();
    int last = first;
    bool own_again = false, at_end = false;
    bool ended = last_marker(x.v) > 0;
    while (true) {
        if (next_parsed(x)) {
            at_end = true;
            break;
        }
        if (ended || !(same_series(name, x.name) || x.name == other))
            break;
        if (x.name == other)
            last = line_no();
        else
            own_again = true;
        ended = last_marker(x.v) > 0;
    }
    if (!own_again && last > first)
        problems_.refuse(other, "lines " + std::to_string(first) + "-" + std::to_string(last) +
                                    ", passed over with " + core::rtrim(name) + ": is " + core::rtrim(name) +
                                    "'s end marker lost?");
    return at_end;
}

// Refuses the series whose first line `x` has a year that does not read, and each after it
// alike; true when the file ends first.
bool TucsonParse::pass_bad(TucsonLine& x) {
    while (x.year_f == kBad) {
        bad_line(x, line_);
        ++ord_;
        if (pass_series(x))
            return true;
    }
    return false;
}

// A series whose last line holds no end marker, followed by a line of its name whose year is
// not the one due (a damaged year, two lines joined), is refused and the rest of its lines
// passed over: the rest of the file is read. True when the file ends first.
bool TucsonParse::year_not_due(int lastyear) {
    if (!spoiled_)
        problems_.refuse(s_.name, "line " + std::to_string(line_no()) + ", year " + std::to_string(lastyear) +
                                      " where " + std::to_string(s_.first + s_.p - 1) + " is due" +
                                      tab_note(line_));
    return pass_series(l_);
}

// Another name on the line where the series' next decade is due, its name and that year one
// column off (in the line's first `shifted` columns, quoted whole) or a tab between them at
// column `tab`: its name columns damaged, not another series begun. The series is refused and
// its lines passed over, those of either name, through its end marker. True when the file
// ends first.
bool TucsonParse::name_damaged(int shifted, int tab) {
    if (!spoiled_)
        problems_.refuse(s_.name,
                         "line " + std::to_string(line_no()) + ", " +
                             (tab > 0 ? "a tab at column " + std::to_string(tab) + " between name and year"
                              : shifted > 0 ? "name and year \"" + core::rtrim(core::cut(line_, shifted)) +
                                                  "\" one column off"
                                            : "name \"" + core::rtrim(l_.name) + "\"") +
                             " where " + core::rtrim(s_.name) + "'s " + std::to_string(s_.first + s_.p - 1) +
                             " is due" + (tab > 0 ? "" : tab_note(line_)));
    return pass_damaged(l_, s_.name);
}

} // namespace rawfmt
