/*
 * Splits three regional tree-ring chronologies and twelve monthly climate series into frequency
 * bands, then tabulates how each chronology's high-pass and band-pass parts relate to month
 * windows of different centre and length. The study and the drawing share only global state: the
 * tables in num, the labels, and data.bands_study, which tells the drawing whether complete tables
 * exist. The study must therefore run to its end before the drawing shows anything. The text form
 * of the same tables goes to "zzz.prn".
 */
#include "figures/yamal1/yseason.h"

#include <algorithm>
#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/bands.h"
#include "figures/common/season_table.h"
#include "figures/common/study.h"
#include "figures/yamal1/climate.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr int kYseasonLastYear = 2005; // climate values after it are not used
const char* const kYseasonNames[3] = {"Yamal TRW", "Polar TRW", "Polar MXD"};

core::Span1<double> yseason_col(int s) { return core::Span1<double>(crn.column(s), kYearCap); }
core::Span1<double> mcol(int s) { return core::Span1<double>(met.column(s), kMetYears); }

// The year spans of climate series `from` given to series `to`.
void copy_span(int from, int to) {
    mfy(to) = mfy(from);
    mly(to) = mly(from);
    myr(to) = myr(from);
}

} // namespace

bool yseasons(int b, int ne, int nl, core::Mat1<int>& res, std::vector<std::string>& lines) {
    return study::seasons(b, ne, nl, res, lines, true);
}

void yseason() {
    // Cleared first and set to 56 only after all six tables are done, so each early return leaves
    // yseasond with nothing to draw.
    data.bands_study = 0;
    for (int k = 1; k <= 3; ++k) {
        study::set_path(k, kRegional[k - 1]);
        study::set_label(19 + k, kYseasonNames[k - 1]);
    }
    study::set_path(23, "15 year High-Pass");
    study::set_path(24, "15-100 year Band Pass");
    study::set_path(40, "Two RCS, Normal Distribution CRNs");
    metn(1) = core::pad(kAdjusted, 60);
    study::rcs_options(2, true);
    idb = 2;
    for (int k = 1; k <= 3; ++k) {
        if (!regional_chron(k))
            return;
        const int n = std::clamp(cyr(k), 0, kYearCap);
        study::band_split(n, yseason_col(k), study::Split::difference, yseason_col(k + 3), yseason_col(k + 6),
                          yseason_col(k + 9), yseason_col(k + 12));
        for (int r = 1; r <= n; ++r)
            okc(r, k + 9) = okc(r, k + 12) = okc(r, k);
    }
    for (int k = 1; k <= 3; ++k)
        for (int s : {k + 9, k + 12}) {
            cfy(s) = cfy(k);
            cly(s) = cly(k);
            cyr(s) = cyr(k);
        }

    // An earlier run leaves mcf at 60 and old bands in the columns; clearing them makes the check
    // for 12 months depend on this read alone.
    met.fill(0.0);
    okm.fill(0);
    mcf = 0;
    crcsutil::read_metf(kAdjusted);
    if (mcf != 12) {
        study::data_missing(kSet);
        return;
    }
    for (int m = 1; m <= 12; ++m) {
        mly(m) = std::min(mly(m), kYseasonLastYear);
        // Rows count from the first year: 1987 to 2005 gives 19. A series starting after 2005
        // gives 0, and the loop below then marks all its rows missing.
        myr(m) = std::clamp(mly(m) - mfy(m) + 1, 0, kMetYears);
        for (int r = myr(m) + 1; r <= kMetYears; ++r) {
            met(r, m) = -999.0;
            okm(r, m) = 0;
        }
        study::band_split(myr(m), mcol(m), study::Split::difference, mcol(m + 48), mcol(m + 36), mcol(m + 24),
                          mcol(m + 12), core::Span1<const int>(okm.column(m), kMetYears));
        // Runs over all rows, not just myr(m), so the years cut off above are flagged missing in
        // both bands too.
        for (int r = 1; r <= kMetYears; ++r)
            okm(r, m + 12) = okm(r, m + 24) = okm(r, m);
        // Must follow the cut to 2005, or the bands would keep the longer span.
        for (int s : {m + 12, m + 24, m + 36, m + 48})
            copy_span(m, s);
    }
    mcf = 60;

    std::vector<std::string> lines;
    core::Mat1<int> res(12, 8);
    for (int k = 1; k <= 3; ++k)
        for (int b = 2; b <= 3; ++b) {
            // study::seasons reads the chronology slot from the global cf: set 1 uses slot 13 for
            // the high pass and 10 for the band pass.
            cf = b == 2 ? k + 12 : k + 9;
            lines.push_back(core::pad(core::cut(wnam(19 + k), 20), 20) + "  " +
                            core::pad(core::cut(cnam(21 + b), 60), 60));
            if (!yseasons(b, 12, 8, res, lines)) {
                study::write_lines("zzz.prn", lines);
                return;
            }
            lines.emplace_back("");
            // Blocks start 20 apart, so 12 by 8 values never overlap: set 1, high pass, July,
            // length 2 is num(46, 21).
            for (int e = 1; e <= 12; ++e)
                for (int l = 1; l <= 8; ++l)
                    num(20 * b - 1 + e, 20 * k - 1 + l) = res(e, l);
        }
    study::write_lines("zzz.prn", lines);
    data.bands_study = 56;
}

void yseasond() {
    if (data.bands_study != 56)
        return;
    gfx::height(22);
    gfx::setclr(15);
    gfx::linwid(1);
    for (int k = 1; k <= 3; ++k)
        for (int b = 2; b <= 3; ++b) {
            for (int l = 1; l <= 8; ++l) {
                // Page y runs downwards, so length 1 is the lowest row: for set 1 it spans 555 to
                // 600, and length 8 spans 205 to 250.
                const int bottom = 600 * k + 50 - 50 * l, top = bottom - 45;
                for (int e = 1; e <= 12; ++e) {
                    const int v = num(20 * b - 1 + e, 20 * k - 1 + l);
                    // An even length has no middle month, so its cells move half a column left:
                    // length 2 at July covers June and July and ends at 850 instead of 900 in the
                    // left table.
                    const int right = 100 * e + 1400 * b - 2600 - (l % 2 == 0 ? 50 : 0), left = right - 90;
                    gfx::setclr(study::season_colour(study::season_class(v)));
                    const int xs[] = {left, right, right, left}, ys[] = {bottom, bottom, top, top};
                    gfx::areaf(xs, ys, 4);
                    gfx::setclr(15);
                    gfx::messag(core::fmt_i(v, 3, core::Ovf::stars), left, top + 10);
                    // Month names go once per table, 15 units under the lowest row.
                    if (l == 1)
                        gfx::messag(mth.substr(static_cast<std::size_t>(3 * (e - 1)), 3), left + 10,
                                    top + 60);
                }
                gfx::messag(std::to_string(l), 1400 * b - 1360, top + 10);
            }
            gfx::messag(core::pad(core::cut(wnam(19 + k), 10), 10) + "  " + core::rtrim(cnam(21 + b)),
                        1400 * b - 2600, 600 * k - 450);
            gfx::messag("Length", 1400 * b - 1420, 600 * k - 450);
        }
}

} // namespace yamal1
