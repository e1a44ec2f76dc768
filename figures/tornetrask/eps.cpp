/*
 * Runs one running RBar and EPS study per call and draws its figure. The study reads its data set,
 * passes the open table to the window routine, which fills the slots and writes the window rows,
 * then adds the chronology rows from those slots. Drawing reads nothing from the table: it relies
 * on the slots, the legend in wnam(21) and eps_ready, so a study must run first.
 */
#include "figures/tornetrask/eps.h"

#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "series/store.h"
#include "utils/running_eps.h"

namespace vantle {

namespace {

using namespace detdata;

struct Variant {
    const char* path;
    const char* legend;
    const char* table;
};
const Variant kVariants[] = {
    {"../../raw/torn/S88G08.mxd", "Vantle 2008 MXD", "S23.col"},
    {"../../raw/torn/S88G1112A.mxd", "Adjusted MXD", "S24.col"},
    {"../../raw/torn/S88G0812.raw", "TRW 130 trees", "S25.col"},
    {"../../raw/torn/alltrw.raw", "TRW 650 trees", "S26.col"},
};

void put(stand::OutFile& out, const std::string& line) { study::put(out, wnam(20), line); }

} // namespace

void eps_vantl(int k) {
    if (k < 1 || k > 4)
        return;
    const Variant& v = kVariants[k - 1];
    study::set_path(1, v.path);
    study::set_label(21, v.legend);
    study::set_label(20, v.table);
    // Cleared before the read, so that after a failed read the drawing stays blank instead of
    // showing an earlier study's slots.
    eps_ready = false;
    const int keep = cf;
    if (!study::read_group({cnam(1)}))
        return;
    study::rcs_options(2, true);
    stand::OutFile out;
    study::open_table(out, wnam(20));
    cf = 1;
    eps_vantl1(50, out);
    eps_ready = true;
    put(out, "");
    put(out, "  Year Count      CRN     dCRN    dSDev   ScSDev    OSDev");
    for (int i = 1; i <= cyr(1); ++i) {
        std::string row = core::fmt_i(cfy(1) + i - 1, 6) + core::fmt_i(num(i, 1), 6);
        for (int s = 1; s <= 6; ++s)
            row += core::fmt_f(crn(i, s), 9, 4);
        put(out, row);
    }
    out.close("Write", core::rtrim(wnam(20)));
    cf = keep;
}

void eps_vantl1(int w, stand::OutFile& table) {
    using crcsutil::EpsMode;
    crcsutil::eps_detrend(w, EpsMode::Study);
    const crcsutil::EpsSpan sp = crcsutil::eps_windows(w, EpsMode::Study);
    const int y0 = cfy(1);
    // Turns a position in slot 1 into its calendar year: with y0 1900, position 29 gives 1928.
    // Without a valid position it prints 0.
    auto year = [&](int p, bool have) { return core::fmt_i(have ? y0 + p - 1 : 0, 5); };
    // With c1 above c2 there is no window centre, and the row loop below writes nothing.
    const bool f = sp.first > 0, c = sp.c1 <= sp.c2;
    put(table,
        "Range" + year(sp.first, f) + year(sp.last, f) + "  fy " + year(sp.c1, c) + "  ly" + year(sp.c2, c));
    put(table, "  Year Count  Scnt  Rcnt sp RBar RC RBar sp EPS RC EPS  efECS aefEPS");
    for (int j = sp.c1; j <= sp.c2; ++j)
        put(table, crcsutil::eps_row(j));
}

void eps_vantld() {
    if (!eps_ready)
        return;
    // Narrower than the page allows: the EPS legends stand right of the frame, past its depth scale.
    crcsutil::eps_draw({2550, 0.1, 0.8, 460, 1060, 0.7, 1.0, 4, false, {{core::rtrim(wnam(21)), 500}}});
}

} // namespace vantle
