/*
 * Scales one set of measurements toward a reference set and draws the curves before and after.
 * adjust_mxd loads both sets into the shared store, detrends them together and calls adj_mxd three
 * times, detrending again between passes; it then saves the scaled set, reads it back with the
 * reference and detrends once more. Series 1 to na are the set to adjust and the rest the
 * reference, so the reading order matters. Bank slots 23 to 30 carry the means to adjust_mxdd,
 * which computes none of them and needs a completed adjustment before it.
 */
#include "reports/adjust.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "platform/gfx.h"
#include "reports/report_names.h"
#include "reports/rfigs_data.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace rfigs {

namespace {

// "zzz.prn", open while the adjustment runs (rfigs_data.h).
stand::OutFile& zzz = data.zzz;
const std::string kZzz = "zzz.prn";

// The figure's fitted ranges: the shares of a panel's height kept free of curves above and below
// them for the panel's texts.
constexpr double kHead = 0.15, kFoot = 0.125;

// Position of the extension dot among the last four characters, 0 without one.
int ext_dot(const std::string& t) {
    const int n = static_cast<int>(t.size());
    return dot_in(t, n - 3, n);
}

// Row of a ring in a slot indexed by ring age (year - pith year), 0 when it has none.
int age_row(int i, int k) {
    using namespace detdata;
    // With pith year 1899 the ring of 1900 has age 1. A ring at or before the pith year, or older
    // than the table has rows, gets 0, which callers test as no row.
    const int age = fy(i) + k - 1 - pth(i);
    return age >= 1 && age <= kYearCap ? age : 0;
}

// Row of a year in the chronology of bank slot s, 0 outside it.
int pos_row(int s, int year) {
    using namespace detdata;
    const int p = year - cfy(s) + 1;
    return p >= 1 && p <= cyr(s) && p <= kYearCap ? p : 0;
}

// Adds the signal-free values by age of set A (series 1..na) into slot `age_a`, of set R into
// age_a + 1, and the indices by position in chronology `chron` into pos_a and pos_a + 1.
void add_up(int na, int age_a, int pos_a, int chron) {
    using namespace detdata;
    // Gathers sums and counts, so the caller divides afterwards. Age and year are tested apart: a
    // ring without a valid age can still enter the chronology sums, and the reverse.
    for (int i = 1; i <= nc; ++i) {
        const int set = i <= na ? 0 : 1;
        for (int k = 1; k <= yr(i); ++k) {
            const int p = ring_pos(i, k);
            if (xok(p) != 1)
                continue;
            if (const int a = age_row(i, k)) {
                crn(a, age_a + set) += fx(p);
                ++num(a, age_a + set);
            }
            if (const int r = pos_row(chron, fy(i) + k - 1)) {
                crn(r, pos_a + set) += dx(p);
                ++num(r, pos_a + set);
            }
        }
    }
}

// The ranges of slots 23 to 26 from the store: ages of each set, years of each set as
// positions in the chronology of slot 1.
void set_ranges(int na) {
    using namespace detdata;
    for (int s = 23; s <= 26; ++s) {
        cfy(s) = kYearCap + 1;
        cly(s) = 0;
    }
    for (int i = 1; i <= nc; ++i) {
        const int set = i <= na ? 0 : 1;
        // Rings marked missing widen the range too, unlike in add_up, so a range may hold rows
        // whose count stays 0.
        for (int k = 1; k <= yr(i); ++k)
            if (const int a = age_row(i, k)) {
                cfy(23 + set) = std::min(cfy(23 + set), a);
                cly(23 + set) = std::max(cly(23 + set), a);
            }
        const int p1 = pos_row(1, fy(i)), p2 = pos_row(1, ly(i));
        if (p1 > 0 && p2 > 0) {
            cfy(25 + set) = std::min(cfy(25 + set), p1);
            cly(25 + set) = std::max(cly(25 + set), p2);
        }
    }
    for (int s = 23; s <= 26; ++s) {
        // A set that gave no row ends as 1 to 0 with length 0, and loops over it do not run.
        if (cly(s) == 0)
            cfy(s) = 1;
        cyr(s) = std::max(0, cly(s) - cfy(s) + 1);
    }
}

// With counts false the slot's counts stay; adjust_mxd passes that for slots 27 to 30, whose sums
// are divided by the counts of 23 to 26.
void clear_slot(int s, bool counts) {
    using namespace detdata;
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0;
        okc(r, s) = 0;
        if (counts)
            num(r, s) = 0;
    }
}

} // namespace

std::string adj_name(std::string_view name) {
    const std::string t = core::rtrim(name);
    const int dot = ext_dot(t);
    if (dot == 0)
        return t + "adj";
    return t.substr(0, static_cast<std::size_t>(dot - 1)) + "adj" +
           t.substr(static_cast<std::size_t>(dot - 1));
}

std::string adj_pith_name(std::string_view name) {
    const std::string t = core::rtrim(name);
    const int dot = ext_dot(t);
    if (dot == 0)
        return t + "adj.pth";
    return t.substr(0, static_cast<std::size_t>(dot - 1)) + "adj.pth";
}

bool adj_mxd(int kind, int na, double& level, double& spread) {
    using namespace detdata;
    double sum[2] = {0, 0}, sq[2] = {0, 0};
    int n[2] = {0, 0};
    for (int i = 1; i <= nc; ++i) {
        const int set = i <= na ? 0 : 1;
        for (int k = 1; k <= yr(i); ++k) {
            const int p = ring_pos(i, k);
            const int r = pos_row(cf, fy(i) + k - 1);
            if (xok(p) != 1 || r == 0 || crn(r, cf) == 0)
                continue;
            const double ratio = dx(p) / crn(r, cf);
            sum[set] += ratio;
            sq[set] += ratio * ratio;
            ++n[set];
        }
    }
    // Comes before the first write to the table or the store, so a refused pass changes neither.
    // The deviation below divides by n - 1 and needs two rings.
    if (n[0] < 2 || n[1] < 2) {
        stand::out_err(std::string("Adjust: fewer than two rings to compare in ") +
                       core::rtrim(cnam(n[0] < 2 ? 1 : 2)));
        return false;
    }
    double m[2], sd[2];
    for (int s = 0; s < 2; ++s) {
        m[s] = sum[s] / n[s];
        // Rounding can push the difference just below 0 when the ratios are equal, hence the floor
        // before the root.
        sd[s] = std::sqrt(std::max(0.0, (sq[s] - m[s] * sum[s]) / (n[s] - 1)));
    }
    const int cores[2] = {na, nc - na};
    for (int s = 0; s < 2; ++s) {
        std::string line = core::fmt_i(n[s], 6) + core::fmt_i(cores[s], 6) + core::fmt_f(m[s], 9, 5) +
                           core::fmt_f(sd[s], 9, 5);
        if (s == 1)
            line += core::fmt_i(cf, 7);
        zzz.put(line, "Write", kZzz);
    }
    // The chronology contains both sets, so the reference's distance from 1 shows just part of the
    // gap between them; total rings over set A's rings enlarges it. With 20 rings in each and a
    // reference mean of 0.95 the factor is 1 - 0.05 * 40 / 20 = 0.90.
    level = (m[1] - 1.0) * (n[1] + n[0]) / n[0] + 1.0;
    spread = 1.0;
    // Last ring position of set A; the check above ensures that series na + 1 exists.
    const int end = ad(na + 1) - 1;
    if (kind == 1) {
        // A set without spread is not stretched.
        spread = sd[0] > 0 ? sd[1] / sd[0] : 1.0;
        double total = 0;
        int count = 0;
        for (int p = 1; p <= end; ++p)
            if (xok(p) == 1) {
                total += x(p);
                ++count;
            }
        const double mean = count > 0 ? total / count : 0.0;
        // Stretching about the mean of the valid rings leaves that mean alone: with mean 2.0 and
        // spread 1.5, 2.4 becomes 2.6. Missing rings are stretched too but get no level factor
        // below.
        for (int p = 1; p <= end; ++p)
            x(p) = (x(p) - mean) * spread + mean;
    }
    for (int p = 1; p <= end; ++p)
        if (xok(p) == 1)
            x(p) *= level;
    return true;
}

void adjust_mxd(int kind) {
    using namespace detdata;
    if (nfil < 2) {
        stand::out_err("Adjust needs two files in the list: the set to adjust and the reference");
        return;
    }
    cnam(3) = adj_name(cnam(1));
    cnam(4) = adj_pith_name(cnam(1));
    wnam(3) = core::rtrim(core::cut(adj_name(wnam(1)), 20));
    // With set.raw and setadj.raw in the list the output would fall on the reference, which is
    // read again after the save.
    if (refuse_same(cnam(3), cnam(2)) || refuse_same(cnam(4), cnam(2)))
        return;
    // The adjusted set of an earlier run is replaced only at the entry's second click.
    if (!stand::may_replace(std::vector<std::string>{core::rtrim(cnam(3)), core::rtrim(cnam(4))},
                            kind == 1 ? "(29) MXD Adjust (ars.fil)" : "(30) TRW Adjust (ars.fil)"))
        return;
    if (!zzz.open(kZzz, false, "Open"))
        return;
    for (int k = 1; k <= 3; ++k)
        zzz.put(std::string(" ") + core::rtrim(cnam(k)), "Write", kZzz);

    crcsutil::det_default();
    empty_store();
    cf = 1;
    stand::read_rft(cnam(1));
    // Taken between the reads: the second one appends the reference behind set A.
    const int na = nc;
    stand::read_rft(cnam(2));
    sfo = 2;
    idt = -2;
    stand::detrend();

    // Done before the first pass, while the store still holds set A as read and slot 1 its
    // chronology.
    set_ranges(na);
    for (int s = 23; s <= 30; ++s)
        clear_slot(s, s <= 26);
    add_up(na, 23, 25, 1);
    for (int s = 23; s <= 26; ++s)
        for (int r = 1; r <= kYearCap; ++r)
            if (num(r, s) > 0) {
                crn(r, s) /= num(r, s);
                okc(r, s) = 1;
            }

    zzz.put(" Rings Cores  Mean SF     SDev   Iter", "Write", kZzz);
    double level = 1, spread = 1, f = 0, s = 0;
    for (int pass = 1; pass <= 3; ++pass) {
        // Pass 1 uses the chronology made above; later passes detrend the values just rescaled,
        // into slots 2 and 3.
        if (pass > 1) {
            cf = pass;
            stand::detrend();
        }
        if (!adj_mxd(kind, na, f, s)) {
            zzz.close("Write", kZzz);
            return;
        }
        level *= f;
        spread *= s;
    }
    zzz.put(std::string("Mean adj") + core::fmt_f(level, 9, 4) + "  SDev adj" + core::fmt_f(spread, 9, 4),
            "Write", kZzz);

    // Dropping the reference from the count keeps it out of the files written next.
    nc = na;
    for (int i = 1; i <= nc; ++i)
        tre(i) = i;
    write_raw_pith_noted(core::rtrim(cnam(3)), core::rtrim(cnam(4)));

    empty_store();
    cf = 4;
    stand::read_rft(cnam(3));
    const int na2 = nc;
    stand::read_rft(cnam(2));
    stand::detrend();
    add_up(na2, 27, 29, 4);
    for (int s2 = 27; s2 <= 30; ++s2) {
        // Slot 27 takes its range and divisors from 23, slot 30 from 26; its own counts are
        // cleared, since the figure takes depths from 23 to 26.
        const int by = s2 - 4;
        cfy(s2) = cfy(by);
        cly(s2) = cly(by);
        cyr(s2) = cyr(by);
        for (int r = 1; r <= kYearCap; ++r) {
            if (num(r, by) > 0) {
                crn(r, s2) /= num(r, by);
                okc(r, s2) = 1;
            } else {
                crn(r, s2) = 0;
            }
            num(r, s2) = 0;
        }
    }
    zzz.close("Write", kZzz);
}

void adjust_mxdd() {
    using namespace detdata;
    // One panel: its place on the page, its axis kind, the slot whose counts make the bars, and
    // for each set a curve slot with the slot holding its counts.
    struct Panel {
        int top, bottom;
        bool ages, named;
        int bars, a, a_count, r, r_count;
        int a_name, r_name; // short names; the "(counts)" one is marked by the count slot shown
        bool a_counts;
        const char* title;
    };
    const Panel panels[] = {
        {140, 540, true, false, 23, 23, 23, 24, 24, 1, 2, true, "Original RCS Curves"},
        {550, 950, true, true, 24, 27, 23, 28, 24, 3, 2, false, "Adjusted RCS Curves"},
        {1060, 1460, false, false, 25, 25, 25, 26, 26, 1, 2, true, "Original Chronologies"},
        {1470, 1870, false, true, 26, 29, 25, 30, 26, 3, 2, false, "Adjusted Chronologies"},
    };
    // Ranges: ages 1 .. the smaller last age; years of slot 1's chronology.
    const int last_age = std::max(1, std::min(cly(23), cly(24)));
    // The axis stops at the shorter set's last age, but the value range covers the longer set,
    // whose whole curve is passed on for drawing.
    const int age_rows = std::clamp(std::max(cly(23), cly(24)), 0, kYearCap);
    const int years = std::clamp(cyr(1), 0, kYearCap);
    // No valid row gives 0 to 1, and a single value gets 1 on top, so the axis keeps a height.
    auto range = [&](std::initializer_list<int> slots, int rows, double& lo, double& hi) {
        lo = 1e300;
        hi = -1e300;
        for (int s : slots)
            for (int r = 1; r <= rows; ++r)
                if (okc(r, s) == 1) {
                    lo = std::min(lo, crn(r, s));
                    hi = std::max(hi, crn(r, s));
                }
        if (lo > hi) {
            lo = 0;
            hi = 1;
        } else if (lo == hi) {
            hi = lo + 1;
        }
    };
    // Each fitted range leaves bands free of curves: the top 60 of a panel's 400 units and, in the
    // age panels, the bottom 50.
    auto bands = [](double& lo, double& hi, double head, double foot) {
        // Values from 1.00 to 2.45 with head 0.15 and foot 0.125: d = 1.45 / 0.725 = 2, and the
        // axis runs from 0.75 to 2.75.
        const double d = (hi - lo) / (1.0 - head - foot);
        lo -= foot * d;
        hi += head * d;
    };
    double age_lo, age_hi, pos_lo, pos_hi;
    range({23, 24, 27, 28}, age_rows, age_lo, age_hi);
    range({25, 26, 29, 30}, years, pos_lo, pos_hi);
    bands(age_lo, age_hi, kHead, kFoot);
    bands(pos_lo, pos_hi, kHead, 0.0);

    for (const Panel& p : panels) {
        grl = 200;
        grr = 2400;
        grt = p.top;
        grb = p.bottom;
        const int rows = p.ages ? last_age : years;
        stand::plot_trees(rows, core::Span1<const int>(num.column(p.bars), std::min(rows, kYearCap)));
        gfx::name(p.named ? (p.ages ? "Ring Age" : "Calendar Year") : "", "X");
        gfx::name(p.ages ? "Mean MXD" : "Index Value", "Y");
        gfx::labels(p.named ? "FLOAT" : "NONE", "X");
        gfx::linwid(1);
        gfx::height(22);
        const int x0 = p.ages ? 1 : cfy(1), x1 = p.ages ? last_age : std::max(cly(1), cfy(1) + 1);
        crcsutil::zibbox(x0, x1, p.ages ? age_lo : pos_lo, p.ages ? age_hi : pos_hi);
        gfx::setclr(8);
        gfx::grid(1, 1);
        const int curves[2][3] = {{p.a, p.a_count, 9}, {p.r, p.r_count, 12}};
        for (const auto& c : curves) {
            const int s = c[0], by = c[1];
            const int first = std::max(1, cfy(s)), last = std::min(cly(s), kYearCap);
            const int n = last - first + 1;
            if (n < 1)
                continue;
            std::vector<double> xs, ys;
            std::vector<int> counts;
            for (int r = first; r <= last; ++r) {
                // Year slots are indexed by position in slot 1's chronology, so position 1 is the
                // year cfy(1).
                xs.push_back(p.ages ? r : cfy(1) + r - 1);
                ys.push_back(crn(r, s));
                // A row without a valid mean passes count 0 and keeps its place, so the three
                // arrays stay aligned.
                counts.push_back(okc(r, s) == 1 ? num(r, by) : 0);
            }
            gfx::setclr(c[2]);
            crcsutil::thickthin(n, core::Span1<const double>(xs.data(), n),
                                core::Span1<const double>(ys.data(), n),
                                core::Span1<const int>(counts.data(), n), 3);
        }
        gfx::labels("FLOAT", "X");
        gfx::height(22);
        const std::string a = core::rtrim(wnam(p.a_name)) + (p.a_counts ? " (counts)" : "");
        const std::string r = core::rtrim(wnam(p.r_name)) + (p.a_counts ? "" : " (counts)");
        // Title and legends right of the frame, one above the other, clear of every line.
        crcsutil::beside_frame(p.title, 15, grt + 25);
        crcsutil::beside_frame(a, 9, grt + 65);
        crcsutil::beside_frame(r, 12, grt + 105);
        gfx::endgrf();
    }
    gfx::linwid(1);
}

} // namespace rfigs
