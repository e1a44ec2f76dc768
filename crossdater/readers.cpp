#include "crossdater/readers.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "crossdater/files.h"
#include "crossdater/store.h"
#include "series/compact_read.h"
#include "series/heidel_read.h"
#include "series/index_read.h"
#include "series/layout.h"
#include "series/missing.h"
#include "series/names.h"
#include "series/raw_format.h"
#include "series/tucson_read.h"

namespace vimoutil {

namespace {

using vimodata::cf;
using vimodata::cnam;

// The list entry's file name without trailing blanks.
std::string entry_name() { return core::rtrim(cnam(cf)); }

// Messages go through core's hooks, which Vimo's screen shows on its message strip.

// Refusal of a file that does not fit: its name, what is too large and the limit.
void too_large(const std::string& what, const std::string& file, int limit) {
    core::message(what + " in " + file + ", max=" + core::fmt_i(limit, 7));
}

// The error box for the status in vimodata::ios, when it is not 0.
void io_failed(std::string_view label, const std::string& file) {
    core::io_error(label, file, vimodata::ios);
}

// A failed read: the error box with the given status and label.
void read_failed(int status, std::string_view label, const std::string& file) {
    vimodata::ios = status;
    io_failed(label, file);
}

// The store's ids of a file's series (a name the reader made for want of one among them): cut to
// the store's 8 characters, and made unique where a cut or made name would repeat another;
// `cut` holds every name the cut changed with the id it became, `made` the made names changed.
struct StoreIds {
    std::vector<std::string> ids;
    std::vector<rawfmt::Renamed> cut, made;
};
StoreIds store_ids(const std::vector<rawfmt::ParsedSeries>& series) {
    using vimodata::kId;
    std::vector<rawfmt::NameField> cut;
    for (const rawfmt::ParsedSeries& s : series) {
        const std::string id = core::rtrim(s.name);
        cut.push_back(
            {core::rtrim(core::cut(id, kId)), kId, id.size() > static_cast<std::size_t>(kId) || s.made, id});
    }
    StoreIds got;
    for (const rawfmt::Renamed& r : rawfmt::unique_names(cut))
        if (series[r.field].made)
            got.made.push_back(r);
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (!series[i].made && cut[i].was.size() > static_cast<std::size_t>(kId))
            got.cut.push_back({cut[i].was, cut[i].name, i});
        got.ids.push_back(cut[i].name);
    }
    return got;
}

// Series of a file gathered before they replace the cores, so a refused file leaves the store
// as it was. They are the parse's own (handed over, not copied): a file's widths are held once
// before they go to the store.
struct Staged {
    std::vector<rawfmt::ParsedSeries> series; // in file order, widths in mm
    std::string file;
    rawfmt::Problems problems{std::string(), report()};

    explicit Staged(std::string name) : file(std::move(name)) { problems.start(file); }

    // Slots the cores may take: the chronology of each list entry and the two working copies
    // follow them.
    static int slot_room() { return vimodata::kSlots - 2 - std::max(vimodata::nfil, 0); }

    // The series replace the cores (missing rings flagged and estimated) when the file gave any;
    // otherwise the store stays as it was and the file is said to have given none. False then.
    // The parse kept the file within the store's room (vimo_room).
    bool commit() {
        using namespace vimodata;
        problems.close();
        if (series.empty()) {
            if (!problems.explained)
                core::message(file + " - no series read");
            return false;
        }
        const StoreIds got = store_ids(series);
        rawfmt::say_renamed(file + " - ids cut to 8 characters", got.cut);
        rawfmt::say_renamed(rawfmt::made_names_head(file), got.made);
        nc = static_cast<int>(series.size());
        rawsrc = file;
        deleted_ids.clear();
        ad(1) = 1;
        bool missing = false;
        for (int i = 1; i <= nc; ++i) {
            const rawfmt::ParsedSeries& s = series[static_cast<std::size_t>(i - 1)];
            nam(i) = core::pad(got.ids[static_cast<std::size_t>(i - 1)], kId);
            fy(i) = s.first;
            yr(i) = static_cast<int>(s.rings);
            ly(i) = fy(i) + yr(i) - 1;
            ad(i + 1) = ad(i) + yr(i);
            for (int j = 1; j <= yr(i); ++j) {
                const double w = s.mm[static_cast<std::size_t>(j - 1)];
                const int p = ring_pos(i, j);
                x(p) = w;
                xok(p) = w >= 0.0 ? 1 : 0;
                missing = missing || xok(p) == 0;
            }
        }
        if (missing)
            mdet_miss(1, nc);
        return true;
    }
};

} // namespace

void find_rftyp() {
    using namespace vimodata;
    rftype(cf) = 5;
    rfhead(cf) = 0;
    const std::string file = entry_name();
    rawfmt::TextFile in;
    if (!open_in(in, file, "Open"))
        return;
    // The layout as every program finds it; an empty file is named as such in the list.
    const rawfmt::Found found = rawfmt::find_layout(in);
    if (found.status != 0) {
        ios = found.status;
        io_failed("Read", file);
    }
    rftype(cf) = static_cast<int>(found.layout);
    rfhead(cf) = found.skip;
}

// The store's room for the cores of a file: the slots the cores may take (at most `series`),
// and the pool.
rawfmt::StoreRoom vimo_room(int series) {
    rawfmt::StoreRoom room;
    const bool own = series < Staged::slot_room();
    room.series = own ? series : Staged::slot_room();
    room.series_full = std::string(own ? "Too many Heidelberg series" : "Too many series") +
                       ", max=" + std::to_string(room.series);
    room.rings = vimodata::kPool;
    return room;
}

// The series of a parse replace the cores; a failed read refuses the file (the store stays as
// it was).
bool take_parsed(Staged& st, rawfmt::Parsed&& got) {
    if (got.read_error != 0) {
        st.problems.close();
        return false;
    }
    st.series = std::move(got.series);
    return st.commit();
}

rawfmt::Parsed parse_raw(rawfmt::TextFile& in, const std::string& file, rawfmt::Layout layout, int skip,
                         ParseFor what, rawfmt::Problems& problems) {
    using namespace vimodata;
    // The cores take the store's room left (at most kHeidel series of a Heidelberg file); a file
    // looked at gives as many series as the store holds, a backup each series the store held,
    // however long.
    rawfmt::StoreRoom room;
    if (what == ParseFor::cores) {
        room = vimo_room(layout == rawfmt::Layout::heidelberg ? kHeidel : kSlots);
    } else {
        room.series = kSlots;
        room.rings = kPool;
    }
    rawfmt::Parsed got;
    switch (layout) {
    case rawfmt::Layout::tucson: {
        rawfmt::TucsonRules rules;
        // The backup's first line read is "Read", as the edit table names it.
        rules.labels = {"Read Headers ", what == ParseFor::backup ? "Read" : "Read2", "Read2"};
        // The cores within the line buffer; a file looked at holds its longer series too (a file
        // replaced loses them), a backup holds the store's series whatever their length.
        rules.series_max = what == ParseFor::cores ? kLineBuf : 0;
        rawfmt::parse_tucson_file(in, file, skip, rules, room, problems, got);
        break;
    }
    case rawfmt::Layout::heidelberg: {
        // Without a "Unit=" line by the series' mean value.
        rawfmt::HeidelRules rules;
        rules.no_unit = rawfmt::NoUnit::by_mean;
        rules.labels = {"Read1 ", "Read3 ", "Read2 ", "Read4"};
        rules.name_width = 8; // the store's ids
        rawfmt::parse_heidel(in, file, rules, room, problems, got);
        break;
    }
    case rawfmt::Layout::compact: {
        // Without an exponent 0.001 mm for 4-column fields, else 0.01 mm (where Kesta takes 0.01 mm
        // for 3-column fields only).
        rawfmt::CompactRules rules;
        rules.labels = {"Read c1", "Read c2"};
        rules.no_exponent = rawfmt::NoExponent::vimo;
        rawfmt::parse_compact(in, file, rules, room, problems, got);
        break;
    }
    default:
        break;
    }
    return got;
}

std::vector<rawfmt::ParsedSeries> series_in(const std::string& file, std::vector<std::string>* problems) {
    rawfmt::TextFile in;
    if (!in.open(file))
        return {};
    const rawfmt::Found found = rawfmt::find_layout(in);
    in.close();
    // Lines in no raw layout hold no series the reader can take.
    if (problems != nullptr && found.status == 0 && !found.empty && found.layout == rawfmt::Layout::unknown)
        problems->push_back(rawfmt::unknown_layout(file));
    else if (problems != nullptr && found.status == 0 && found.layout == rawfmt::Layout::index)
        problems->push_back(file + " - a chronology file: no series of cores");
    if (found.status != 0 || !in.open(file))
        return {};
    // A text that raises the count of problems shown is a problem (a note of units is not), and
    // so is the count of the rest that the close says.
    const rawfmt::Problems* counted = nullptr;
    int seen = 0;
    const std::string rest = " more problems in " + file;
    rawfmt::Problems quiet(file, rawfmt::Report{[&](const std::string& text) {
                                                    if (problems == nullptr || counted == nullptr)
                                                        return;
                                                    if (counted->shown() > seen || text.ends_with(rest))
                                                        problems->push_back(text);
                                                    seen = counted->shown();
                                                },
                                                [&](std::string_view, std::string_view, int) {
                                                    seen = counted != nullptr ? counted->shown() : seen;
                                                    return false;
                                                },
                                                false});
    counted = &quiet;
    rawfmt::Parsed got = parse_raw(in, file, found.layout, found.skip, ParseFor::look, quiet);
    quiet.close();
    if (got.read_error != 0)
        return {};
    const std::vector<std::string> ids = store_ids(got.series).ids;
    for (std::size_t i = 0; i < ids.size(); ++i)
        got.series[i].name = ids[i];
    return got.series;
}

bool read_raw() {
    Staged st(entry_name());
    rawfmt::TextFile in;
    if (!read_open(in, st.file))
        return false;
    return take_parsed(st, parse_raw(in, st.file, rawfmt::Layout::tucson, vimodata::rfhead(cf),
                                     ParseFor::cores, st.problems));
}

bool read_heidel() {
    Staged st(entry_name());
    rawfmt::TextFile in;
    if (!read_open(in, st.file))
        return false;
    return take_parsed(st,
                       parse_raw(in, st.file, rawfmt::Layout::heidelberg, 0, ParseFor::cores, st.problems));
}

bool read_compact() {
    using namespace vimodata;
    Staged st(entry_name());
    const std::string& file = st.file;
    rawfmt::TextFile in;
    if (!exists(file)) {
        read_open(in, file); // the missing file is reported
        return false;
    }
    if (!open_in(in, file, "open"))
        return false;
    return take_parsed(st, parse_raw(in, file, rawfmt::Layout::compact, 0, ParseFor::cores, st.problems));
}

bool read_ind() {
    using namespace vimodata;
    const std::string file = entry_name();
    rawfmt::TextFile in;
    if (!read_open(in, file))
        return false;
    // The chronologies as every program's chronology reader meets them: each begins with its name
    // and title lines or its first decade line; one with a line that does not read is said and
    // passed over, as Kesta does, and the first read is taken. Its first row by the year's place
    // in its decade, the decade lines of the first line's site (a line of another site, a blank or
    // title line ends the chronology, as in Kesta), trailing 9990 among the last 11 rows dropped;
    // a chronology longer than the bank column is refused. A decade left out is read as years
    // without data, and a line whose year does not follow ends the chronology; both said with the
    // line, and what the file holds after the chronology.
    const rawfmt::IndexRules rules{rawfmt::IndexFirst::place, rawfmt::IndexNext::decades,
                                   rawfmt::IndexTail::last_rows, kYears, false};
    std::string line;
    // What stands after the chronology taken is counted as the walk meets it: its lines that are
    // not blank (counted from the line that ended the chronology on) and the status of the last read.
    rawfmt::Rest rest;
    bool counting = false;
    const auto count = [&](std::string_view l) { rest.lines += counting && !blank(l) ? 1 : 0; };
    rawfmt::IndexWalk walk(
        line,
        [&](std::string& l, int& status) {
            const bool ok = read_line(in, l);
            status = ios;
            rest.status = ok ? 0 : status;
            if (ok)
                count(l);
            return ok;
        },
        file, rules);
    walk.lone_cr([&in] { return in.ended_by_cr(); });
    int status = 0;
    if (!walk.begin(status)) {
        read_failed(status, "Read2", file);
        return false;
    }
    rawfmt::IndexBlock b;
    for (bool taken = false, met = false; !taken; met = true) {
        if (!walk.next(b)) {
            if (!met) // blank lines only
                read_failed(-1, "Read2", file);
            return false;
        }
        switch (b.met) {
        case rawfmt::IndexMet::damaged: // as the raw readers say a series refused
            // Named by its site, as Vimo names the chronology it reads (a title's columns 21-40 may
            // begin inside a word); by its title where it has none.
            core::message(file + " - " + (b.site.empty() ? core::rtrim(b.name) : b.site) +
                          " not read: line " + std::to_string(b.bad_at) + ", " + b.why);
            break;
        case rawfmt::IndexMet::failed:
            read_failed(b.status, b.chron.end == rawfmt::IndexEnd::read_error ? "Read3" : "Read2", file);
            return false;
        case rawfmt::IndexMet::read:
            taken = true;
            break;
        }
    }
    const rawfmt::IndexChron& ch = b.chron;
    if (ch.end == rawfmt::IndexEnd::full) {
        too_large("Chronology too long", file, kYears);
        return false;
    }
    // A chronology without one year of data is refused: the bank column stays as it was.
    const auto data = [](const rawfmt::IndexRow& r) { return r.value != rawfmt::kNoData; };
    if (rawfmt::no_year_with_data(ch, file, ch.site))
        return false;
    // What stands from the line that ended the chronology on is left unread: said with that line.
    if (ch.end == rawfmt::IndexEnd::stray || ch.end == rawfmt::IndexEnd::next) {
        const int at = b.first_line + ch.lines;
        // The line that ended it, a line read ahead of it (after a later decade), then the rest:
        // after a line that does not follow, lines only; else the chronologies as the walk meets
        // them, and the lines past the end of the walk.
        counting = true;
        count(line);
        if (std::string ahead; walk.ahead(ahead))
            count(ahead);
        if (ch.end == rawfmt::IndexEnd::next) {
            rest.series = walk.count_rest(rules);
        }
        if (rest.status == 0)
            for (std::string_view l; in.next(l, rest.status);)
                count(l);
        std::string left;
        if (ch.end == rawfmt::IndexEnd::stray) // the stray line and what follows
            left = std::to_string(rest.lines) + (rest.lines == 1 ? " line" : " lines") + " from it not read";
        else if (rest.series > 0)
            left = std::to_string(rest.series) + " more chronolog" + (rest.series == 1 ? "y" : "ies") + " (" +
                   std::to_string(rest.lines) + (rest.lines == 1 ? " line" : " lines") + ") not read";
        else if (rest.lines > 0)
            left =
                std::to_string(rest.lines) + (rest.lines == 1 ? " more line" : " more lines") + " not read";
        if (rest.status != -1 && !left.empty())
            left = "at least " + left;
        const std::string read = core::rtrim(ch.site) + " read " + std::to_string(ch.first) + " to " +
                                 std::to_string(ch.first + static_cast<int>(ch.rows.size()) - 1);
        if (ch.end == rawfmt::IndexEnd::stray)
            core::message(file + " line " + std::to_string(at) + " - year " + std::to_string(ch.year) +
                          " where " + std::to_string(ch.due) + " was due: the chronology ends before it, " +
                          read + (left.empty() ? "" : "; " + left));
        else if (!left.empty())
            core::message(file + " line " + std::to_string(at) + " - the chronology ends before it, " + read +
                          "; " + left);
    }

    const int c = cf;
    const int rows = static_cast<int>(ch.rows.size());
    for (int j = 1; j <= kYears; ++j) {
        crn(j, c) = 0.0;
        num(j, c) = 0;
    }
    for (int j = 1; j <= rows; ++j) { // a year without data: 1.0, depth 0
        const rawfmt::IndexRow& r = ch.rows[static_cast<std::size_t>(j - 1)];
        crn(j, c) = data(r) ? r.value / 1000.0 : 1.0;
        num(j, c) = data(r) ? r.depth : 0;
    }
    cfy(c) = ch.first;
    cyr(c) = rows;
    cly(c) = ch.first + rows - 1;
    return true;
}

void mdet_miss(int first, int last) {
    using namespace vimodata;
    stand::estimate_missing({fy, yr, ad, nullptr, x, xok}, std::max(first, 1), std::min(last, kSlots),
                            stand::MissCurve::ring);
}

} // namespace vimoutil
