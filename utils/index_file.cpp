#include "utils/index_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "series/crn_write.h"
#include "series/index_read.h"
#include "series/raw_format.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/save_table.h"
#include "utils/utils_data.h"

namespace crcsutil {

namespace {

constexpr double kNoIndex = -9.999; // the index save file's value outside a chronology's years

std::string limit_text(int limit) { return "Max CRN limit reached " + core::fmt_i(limit, 5); }

void idx_choose_first() {
    detdata::chs = 1;
    detdata::chc(1) = 1;
}

// Whether chosen entry chc(j) names a slot.
bool chosen_slot(int j) { return detdata::chc(j) >= 1 && detdata::chc(j) <= detdata::kSlots; }

// The valid slot numbers among the chosen entries chc(1 .. chs), in their order.
core::Vec1<int> chosen_slots() {
    const int chosen = std::clamp(detdata::chs, 0, detdata::chc.size());
    int n = 0;
    for (int j = 1; j <= chosen; ++j)
        if (chosen_slot(j))
            ++n;
    core::Vec1<int> ks(n);
    n = 0;
    for (int j = 1; j <= chosen; ++j)
        if (chosen_slot(j)) {
            ++n;
            ks(n) = detdata::chc(j);
        }
    return ks;
}

// ---- Tucson chronology files

// A chronology's decade lines as this reader takes them (rawfmt::kBankRules): the first line's
// leading 9990 passed over, on while each line's year follows on, the last line up to its last
// pair with data; at most kYearCap years, the rest read but not kept.
const rawfmt::IndexRules& kRules = rawfmt::kBankRules;
static_assert(rawfmt::kBankRules.capacity == detdata::kYearCap);

// The file that read_index is reading, for read_ind (utils_data.h).
IndexSource& isrc = data.index_src;

// Reads the next line into `out`, whole (a decade line joined to a long option line is found
// where it begins): false at the end of the file (src.eof, status -1) or on a failed read
// (status the errno, also in detdata::ios).
bool read_next(std::string& out, int& status) {
    std::string_view line;
    if (isrc.in.next(line, status)) {
        ++isrc.line;
        out.assign(line);
        detdata::ios = 0;
        return true;
    }
    out.clear();
    detdata::ios = status;
    if (status == -1)
        isrc.eof = true;
    return false;
}

// "<file> line <n>" for line n.
std::string at_line(int n) { return isrc.file + " line " + std::to_string(n); }

// A chronology refused for a line that does not read: its name, the line and the field that
// breaks it, as the raw readers name a series refused ("<file> - <name> not read: line <n>, <why>").
void unreadable(const std::string& name, int n, const std::string& why) {
    detdata::ios = EINVAL;
    isrc.damaged.say(isrc.file + " - " + core::rtrim(name) + " not read: line " + std::to_string(n) + ", " +
                     why);
}

// One chronology as read: values in file units (thousandths) and depths of its years from its
// first year.
struct Chron {
    std::string name;
    int first = 0;
    std::vector<rawfmt::IndexRow> rows;
};

// What this reader says of a chronology read, after what every reader says: another site's
// decade line where its next one was due, a stray year that ends the reading, years beyond the
// slot.
void say_bank_read(const rawfmt::IndexBlock& b, const std::string& named) {
    const rawfmt::IndexChron& r = b.chron;
    const std::string name = core::rtrim(named);
    if (!r.other.empty())
        core::message(at_line(b.first_line + r.lines) + " - a decade line of " + r.other + " where " + name +
                      "'s " + std::to_string(r.due) + " was due: " + name + " ends before it, " + r.other +
                      " is read as a chronology of its own");
    if (r.end == rawfmt::IndexEnd::stray)
        core::message(at_line(b.first_line + r.at - 1) + " - year " + std::to_string(r.year) + " where " +
                      std::to_string(r.due) + " was due: " + name +
                      " ends before it, and the file is read no further");
    if (r.cut)
        core::message(name + " - more than 10000 years, the rest not read");
}

// How one chronology of the walk ended for this reader: read (into c), a line of it that does
// not read (said; the walk passes the rest of it over), or the end of the reading (said: a failed
// read). `name` names the chronology in what is said.
enum class Stage { read, damaged, failed };
Stage stage(rawfmt::IndexBlock& b, const std::string& name, Chron& c) {
    switch (b.met) {
    case rawfmt::IndexMet::damaged:
        unreadable(name, b.bad_at, b.why);
        return Stage::damaged;
    case rawfmt::IndexMet::failed:
        isrc.failed = true;
        detdata::ios = b.status;
        if (b.chron.end == rawfmt::IndexEnd::read_error)
            core::io_error(b.chron.at == 2 ? "Read2" : "Read4", name, b.status);
        else
            core::io_error("Read3", isrc.file, b.status);
        return Stage::failed;
    case rawfmt::IndexMet::read:
        break;
    }
    say_bank_read(b, name);
    isrc.stray = b.chron.end == rawfmt::IndexEnd::stray;
    c.name = name;
    c.first = b.chron.first;
    c.rows = std::move(b.chron.rows);
    return Stage::read;
}

// Puts a chronology as read into slot s.
void commit(int s, const Chron& c) {
    using namespace detdata;
    const int n = static_cast<int>(c.rows.size());
    wnam(s) = c.name;
    cfy(s) = c.first;
    cyr(s) = n;
    cly(s) = c.first + n - 1;
    for (int r = 1; r <= kYearCap; ++r) {
        const bool in = r <= n;
        const rawfmt::IndexRow row = in ? c.rows[static_cast<std::size_t>(r - 1)] : rawfmt::IndexRow();
        crn(r, s) = in ? row.value / 1000.0 : 0.0;
        num(r, s) = in ? row.depth : 0;
        okc(r, s) = in && num(r, s) > 0 ? 1 : 0;
    }
}

// Ends the reading of a file whatever way read_index leaves.
struct Session {
    ~Session() {
        isrc.in.close();
        isrc.active = false;
    }
};

} // namespace

void write_crnsav(std::string_view name, std::string_view kept_in) {
    using namespace detdata;
    const std::string file = core::rtrim(name);
    // One open file for every block, so that what was changed to fit is said once for the file.
    if (!stand::crn_open(file, false, "Open"))
        return;
    if (!kept_in.empty())
        stand::crn_left_out_hint(core::rtrim(kept_in) + " holds them");
    for (int k : chosen_slots()) {
        const int n = std::clamp(cyr(k), 0, kYearCap);
        const core::Span1<const double> values(crn.column(k), n);
        const core::Span1<const int> depths(num.column(k), n);
        // A chronology the decade lines cannot hold is left out whole, named.
        if (!stand::index_fits(n, values, depths)) {
            stand::leave_out(wnam(k));
            continue;
        }
        if (!stand::crn_line(core::pad("", 20) + core::pad(wnam(k), 20), "Write", file))
            break;
        // Each block carries its own chronology's name as site code, one of its own in the file.
        stand::write_ind(n, cfy(k), values, depths, "CRN", wnam(k), stand::site_code(wnam(k), cfy(k)));
        if (ios != 0)
            break;
    }
    stand::crn_close();
}

void write_indsav(std::string_view name) {
    using namespace detdata;
    const core::Vec1<int> ks = chosen_slots();
    std::vector<savetab::Head> heads;
    for (int k : ks)
        heads.push_back({cfy(k), cly(k), wnam(k)});
    int moved = 0; // present values that would read back as no data
    const int rows = savetab::write(
        name, heads, 3,
        [&](int j, int y) {
            const int k = ks(j);
            const long row = static_cast<long>(y) - cfy(k) + 1;
            if (y < cfy(k) || y > cly(k) || row < 1 || row > kYearCap)
                return kNoIndex;
            // A year without data inside the chronology (a gap) is written as one, not as the
            // placeholder value its slot holds.
            if (okc(static_cast<int>(row), k) != 1)
                return kNoIndex;
            const double x = crn(static_cast<int>(row), k);
            if (!std::isfinite(x))
                return kNoIndex;
            if (std::fabs(x - kNoIndex) < 0.0005) {
                ++moved;
                return kNoIndex + 0.001;
            }
            return x;
        },
        [&] {
            return moved == 0 ? std::string()
                              : core::rtrim(name) + " - " + std::to_string(moved) +
                                    (moved == 1 ? " value" : " values") +
                                    " of -9.999 written as -9.998 (-9.999 is no data)";
        });
    if (rows > 0)
        namc = core::rtrim(wnam(ks(ks.size())));
}

void read_indsav(std::string_view name) {
    using namespace detdata;
    savetab::Table t;
    if (!savetab::read(name, kBankLimit, kYearCap, 3, t))
        return;
    if (static_cast<int>(t.heads.size()) > t.kept)
        core::message(limit_text(kBankLimit));
    if (t.capped > 0)
        core::message(core::rtrim(name) + " - chronologies of more than 10000 years cut to 10000");
    for (int j = 1; j <= t.kept; ++j) {
        const savetab::Head& h = t.heads[static_cast<std::size_t>(j - 1)];
        cfy(j) = h.first;
        cly(j) = h.last;
        cyr(j) = h.last - h.first + 1;
        wnam(j) = h.name;
        for (int r = 1; r <= kYearCap; ++r) {
            const bool in = r <= cyr(j);
            crn(r, j) = in ? t.values(r, j) : 0.0;
            okc(r, j) = in && crn(r, j) != kNoIndex ? 1 : 0;
            // The file holds no depths: a year with a value counts one, so that the depths
            // left from the slot's former chronology are not written with these values.
            num(r, j) = okc(r, j);
        }
    }
    icf = t.kept;
    idx_choose_first();
}

void read_index(std::string_view name, int limit) {
    using namespace detdata;
    limit = std::clamp(limit, 0, kSlots);
    const std::string file = core::rtrim(name);
    Session session;
    isrc.eof = isrc.failed = isrc.stray = false;
    isrc.line = 0;
    if (!stand::read_open(isrc.in, file))
        return;
    isrc.file = file;
    isrc.active = true;
    isrc.damaged.start(file);
    // The chronologies as every reader meets them, the line in hand in mess.
    rawfmt::IndexWalk walk(mess, read_next, file, kRules);
    walk.lone_cr([] { return isrc.in.ended_by_cr(); });
    int status = 0;
    if (!walk.begin(status) && status != -1) {
        isrc.failed = true;
        core::io_error("Read3", file, status);
        return;
    }

    const int base = std::clamp(icf, 0, kSlots);
    std::vector<Chron> got;
    bool refused = false;
    for (;;) {
        if (base + static_cast<int>(got.size()) >= limit) {
            // Refused only when another chronology follows: blank lines are none.
            refused = walk.more();
            if (walk.status() != -1) {
                isrc.failed = true;
                core::io_error("Read3", file, walk.status());
            }
            break;
        }
        rawfmt::IndexBlock b;
        if (!walk.next(b))
            break;
        // A line of numbers is data, never a title: a line of a chronology that does not read
        // costs that chronology only; the file is read on from the next one.
        Chron c;
        const Stage st = stage(b, b.name, c);
        if (st == Stage::failed)
            break;
        if (st == Stage::damaged)
            continue;
        got.push_back(std::move(c));
        if (isrc.stray)
            break;
    }
    isrc.damaged.close();
    if (refused)
        core::message(limit_text(limit));
    // A failed read ends the file; the chronologies before it stay.
    if (isrc.failed && !got.empty())
        core::message(file + " - " + std::to_string(got.size()) +
                      (got.size() == 1 ? " chronology" : " chronologies") +
                      " before the error kept, the rest of the file not read");
    for (std::size_t i = 0; i < got.size(); ++i)
        commit(base + 1 + static_cast<int>(i), got[i]);
    icf = base + static_cast<int>(got.size());
    idx_choose_first();
}

bool read_ind() {
    using namespace detdata;
    if (!isrc.active || icf < 1 || icf > kSlots)
        return false;
    // One chronology from the decade line in mess, as the walk reads it.
    rawfmt::IndexWalk walk(mess, read_next, isrc.file, kRules);
    walk.lone_cr([] { return isrc.in.ended_by_cr(); });
    walk.resume(isrc.line);
    rawfmt::IndexBlock b;
    Chron c;
    if (!walk.next(b) || stage(b, wnam(icf), c) != Stage::read)
        return false;
    commit(icf, c);
    return true;
}

} // namespace crcsutil
