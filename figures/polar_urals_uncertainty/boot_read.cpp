/*
 * Turns a stored file of 1001 replicates into a mean with a lower and an upper limit per year row
 * and per age row, then draws both as two panels. boot_read parses the blocks through Reader into
 * two tables, counting and summing per row as it goes; limits then ranks the rows and fills the
 * shared slots crn and num. The report is written while the slots still hold file units, and after
 * it they are divided by 1000. boot_readd draws from the slots alone, and only once boot_read has
 * set read_ready.
 */
#include "figures/polar_urals_uncertainty/boot_read.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal2 {

namespace {

using namespace detdata;

constexpr std::string_view kBootReadSet = "Polar Urals";
constexpr const char* kFile = "../../raw/yam/supp/urals.boot";
constexpr int kYearShift = 203; // row of a calendar year in the year table

// The two replicate tables (row j, replicate r at column r + 1), kept between runs.
core::Mat1<std::int32_t>& year_table() {
    static core::Mat1<std::int32_t> t;
    return t;
}
core::Mat1<std::int32_t>& age_table() {
    static core::Mat1<std::int32_t> t;
    return t;
}

// Reads one replicate file; `why` names the failure.
class Reader {
  public:
    explicit Reader(std::ifstream& in) : in_(in) {}
    // A header: its value count and first year (age).
    bool header(int& count, int& first, std::string& why) {
        // rep has to parse but is not passed on, so a replicate is known by its position in the
        // file. A negative count is refused here because values sizes its array by it.
        std::string line;
        if (!stand::read_line(in_, line)) {
            why = "the file ends";
            return false;
        }
        int rep = 0;
        if (!core::try_int_field(line, 1, 8, count) || !core::try_int_field(line, 11, 8, first) ||
            !core::try_int_field(line, 26, 4, rep) || count < 0) {
            why = "a header that does not read";
            return false;
        }
        return true;
    }
    // count values (26I4) into v(0..count-1).
    bool values(int count, core::Vec1<int>& v, std::string& why) {
        v = core::Vec1<int>(count);
        std::string line;
        for (int i = 0; i < count; ++i) {
            // A line is read at i = 0, 26, 52 and so on, so a count of 0 consumes no line. Value i
            // = 27 is the second field of the second line, at column 5.
            if (i % 26 == 0 && !stand::read_line(in_, line)) {
                why = "the file ends";
                return false;
            }
            if (!core::try_int_field(line, 4 * (i % 26) + 1, 4, v(i + 1))) {
                why = "a value that does not read";
                return false;
            }
        }
        return true;
    }

  private:
    std::ifstream& in_;
};

// The rows first..first + count - 1 lie in 1..rows.
bool fits(int first, int count, int rows) { return first >= 1 && count <= rows && first + count - 1 <= rows; }

// Mean (num: rounded), limits of the rows 1..rows of `table` into slots s, s + 1, s + 2, N the
// replicates with data per row.
void limits(core::Mat1<std::int32_t>& table, int rows, const core::Vec1<int>& n,
            const core::Vec1<double>& sum, int s) {
    std::vector<std::int32_t> col(kReadReps);
    for (int j = 1; j <= rows; ++j) {
        const int nj = n(j);
        // Without replicates the division is skipped and crn(j, s) keeps the 0 boot_read put
        // there, so the mean and both limits come out as 0.
        if (nj > 0)
            crn(j, s) = sum(j) / nj;
        const auto mean = static_cast<std::int32_t>(core::nint(crn(j, s)));
        num(j, s) = mean;
        for (int r = 0; r < kReadReps; ++r) {
            // A reference, so the filled-in mean is stored in the table too. Replicate 0, at
            // column 1, keeps its 0; in the others a 0 would pull the lower limit down.
            std::int32_t& v = table(j, r + 1);
            if (r > 0 && v == 0)
                v = mean;
            col[static_cast<std::size_t>(r)] = v;
        }
        if (nj < 101) {
            crn(j, s + 1) = crn(j, s + 2) = crn(j, s);
            continue;
        }
        // k comes from the replicates with rings, though the ranking covers all 1001 entries, gaps
        // filled with the mean. N = 140 gives 3.5 and so k = 4; N = 1001 gives k = 25, which picks
        // entries 24 and 976 of the ordered column, counted from 0. From N = 101 up k is at least
        // 3, so k - 1 is a valid index.
        const int k = static_cast<int>(core::nint(nj / 40.0));
        std::nth_element(col.begin(), col.begin() + (k - 1), col.end());
        crn(j, s + 1) = col[static_cast<std::size_t>(k - 1)];
        std::nth_element(col.begin(), col.end() - k, col.end());
        crn(j, s + 2) = col[static_cast<std::size_t>(kReadReps - k)];
    }
}

// (11I6) lines: row j = 1, 11, ..., then N of j..j + 9.
void count_lines(const core::Vec1<int>& n, int rows, std::vector<std::string>& out) {
    for (int j = 1; j <= rows; j += 10) {
        std::string l = core::fmt_i(j, 6, core::Ovf::stars);
        for (int i = j; i <= std::min(j + 9, rows); ++i)
            l += core::fmt_i(n(i), 6, core::Ovf::stars);
        out.push_back(l);
    }
}

} // namespace

void boot_read() {
    read_ready = false;
    std::ifstream in;
    if (!stand::read_open(in, kFile)) {
        study::data_missing(kBootReadSet);
        return;
    }
    auto& years = year_table();
    auto& ages = age_table();
    // New tables drop the values of an earlier file. Cells the new file does not cover have to
    // start at 0, which limits treats as a gap.
    years = core::Mat1<std::int32_t>(kReadYears, kReadReps);
    ages = core::Mat1<std::int32_t>(kReadAges, kReadReps);
    core::Vec1<int> ny(kReadYears), na(kReadAges), depth(kReadYears), series(kReadAges);
    core::Vec1<double> sy(kReadYears), sa(kReadAges);
    Reader rd(in);
    core::Vec1<int> vals, counts;
    for (int r = 0; r < kReadReps; ++r) {
        std::string why;
        int block = 0;
        bool ok = true;
        for (int pair = 0; pair < 2 && ok; ++pair) {
            const bool chron = pair == 0;
            const int rows = chron ? kReadYears : kReadAges;
            int count = 0, first = 0, count2 = 0, first2 = 0;
            block = 2 * pair + 1;
            ok = rd.header(count, first, why);
            const int row0 = chron ? first + kYearShift : first;
            // Checked before any value is stored, so the row index below stays inside the table.
            // First year 1995 with three values starts at row 2198 and would end at 2200, one row
            // too far.
            if (ok && !fits(row0, count, rows)) {
                why = chron ? "values outside the years -202..1996" : "values outside the ages 1..488";
                ok = false;
            }
            ok = ok && rd.values(count, vals, why);
            if (!ok)
                break;
            block = 2 * pair + 2;
            ok = rd.header(count2, first2, why);
            const int row2 = chron ? first2 + kYearShift : first2;
            // Values and counts are paired by position in the loop below, so both blocks must
            // start at the same row and have the same length.
            if (ok && (count2 != count || row2 != row0)) {
                why = "counts that do not match their values";
                ok = false;
            }
            ok = ok && rd.values(count2, counts, why);
            if (!ok)
                break;
            auto& table = chron ? years : ages;
            auto& n = chron ? ny : na;
            auto& sum = chron ? sy : sa;
            auto& first_counts = chron ? depth : series;
            for (int i = 0; i < count; ++i) {
                const int j = row0 + i;
                const int v = vals(i + 1);
                const int c = counts(i + 1);
                table(j, r + 1) = v;
                if (r == 0)
                    first_counts(j) = c;
                // The table takes the value whatever its count, but N and the sum take it only
                // when the replicate has rings there. A 0 with rings therefore does lower the
                // mean.
                if (c > 0) {
                    n(j) += 1;
                    sum(j) += v;
                }
            }
        }
        if (!ok) {
            stand::out_err(std::string(kFile) + ": replicate " + core::fmt_i(r, 1) + ", block " +
                           core::fmt_i(block, 1) + ": " + why);
            study::data_missing(kBootReadSet);
            return;
        }
    }

    // limits writes no mean for a row with N = 0, so leftovers of an earlier study would pass for
    // results. Clearing 2199 rows covers the 488 age rows as well.
    for (int s = 1; s <= 6; ++s)
        for (int j = 1; j <= kReadYears; ++j) {
            crn(j, s) = 0.0;
            num(j, s) = 0;
        }
    for (int j = 1; j <= kReadYears; ++j)
        num(j, 20) = depth(j);
    for (int a = 1; a <= kReadAges; ++a)
        num(a, 21) = series(a);
    limits(years, kReadYears, ny, sy, 1);
    limits(ages, kReadAges, na, sa, 4);

    std::vector<std::string> out;
    count_lines(ny, kReadYears, out);
    out.emplace_back();
    count_lines(na, kReadAges, out);
    out.emplace_back();
    // Rounds to whole file units, which is why the report comes before the division by 1000: after
    // it a mean of 1234 would print as 1.
    auto i7 = [](double v) { return core::fmt_i(core::nint(v), 7, core::Ovf::stars); };
    for (int j = 1; j <= kReadYears; ++j)
        out.push_back(core::fmt_i(j - kYearShift, 7) + i7(crn(j, 1)) + i7(crn(j, 2)) + i7(crn(j, 3)));
    out.emplace_back();
    for (int a = 1; a <= kReadAges; ++a)
        out.push_back(core::fmt_i(a, 7) + i7(crn(a, 4)) + i7(crn(a, 5)) + i7(crn(a, 6)));
    study::write_lines("zzz.prn", out);
    for (int s = 1; s <= 6; ++s)
        for (int j = 1; j <= kReadYears; ++j)
            crn(j, s) /= 1000.0;
    read_ready = true;
}

void boot_readd() {
    if (!read_ready)
        return;
    grl = 200;
    grr = 2400;
    const std::string label = core::pad(wnam(2), 20);
    constexpr int kFrom = 801; // year 598
    for (int panel = 1; panel <= 2; ++panel) {
        const bool ages = panel == 1;
        grt = ages ? 150 : 800;
        grb = ages ? 650 : 1300;
        const int from = ages ? 1 : kFrom, to = ages ? kReadAges : kReadYears;
        const int shift = ages ? 0 : -kYearShift; // x = row + shift
        const int rows = to - from + 1;
        // Hands over the counts as one run starting at row from, which relies on the rows of a
        // slot lying next to each other in memory.
        stand::plot_trees(rows, core::Span1<const int>(&num(from, ages ? 21 : 20), rows));
        gfx::name(ages ? "Ring Age" : "Calendar Year", "X");
        gfx::name(ages ? "Ring Width" : "Index", "Y");
        if (ages)
            crcsutil::zibbox(1, kReadAges, 0.0, 1.5);
        else
            crcsutil::zibbox(600, 1996, 0.0, 2.5);
        study::panel_grid(4);
        gfx::setclr(11);
        // The year range is moved by 1 minus the mean: mean 0.9 with limits 0.7 and 1.2 is drawn
        // from 0.8 to 1.3. With N of 100 or less both limits equal the mean, and the line shrinks
        // to a point at 1.0.
        for (int j = from; j <= to; ++j) {
            const double x = j + shift;
            if (ages)
                gfx::rline(x, crn(j, 5), x, crn(j, 6));
            else
                gfx::rline(x, 1.0 - crn(j, 1) + crn(j, 2), x, 1.0 - crn(j, 1) + crn(j, 3));
        }
        gfx::linwid(1);
        gfx::setclr(12);
        std::vector<double> xs, ys;
        for (int j = from; j <= to; ++j) {
            xs.push_back(j + shift);
            ys.push_back(crn(j, ages ? 4 : 1));
        }
        gfx::curve(xs.data(), ys.data(), rows);
        // The file's name over the frame, clear of the sample-depth area inside it.
        gfx::setclr(15);
        gfx::messag(label, grl + 600, grt - 45);
        gfx::endgrf();
        gfx::linwid(1);
    }
}

} // namespace yamal2
