// The oak studies: twelve East Anglian sites standardised together as one population with
// three-curve signal-free RCS and averaged site by site on the grid of the all-sites chronology,
// and one long German oak set standardised with one to six RCS curves.
#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/scand/measured.h"
#include "figures/scand/methods.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace scand {

using namespace detdata;

namespace {

struct Site {
    const char *file, *name;
};
constexpr Site kSites[kEaSites] = {
    {"bli", "Blickling"}, {"fel", "Felbrigg"},     {"fox", "Foxley"},       {"het", "Hethersett"},
    {"hev", "Hevingham"}, {"san", "Sandringham"},  {"cam", "Cambridge"},    {"cas", "CastleAcre"},
    {"nor", "Norwich"},   {"otl", "Otley"},        {"pas", "Paston"},       {"pet", "Peterborough"},
    {"bab", "Sotterly"},  {"kin", "KingsLynn"},    {"new", "NewBuckenham"}, {"fel2", "Felbrigg2"},
    {"oxb", "Oxburgh"},   {"den", "Denton"},       {"bal", "Ballingdon"},   {"bra", "Bradfield"},
    {"ely", "Ely"},       {"other", "OtherSites"}, {"eastanglia", "All"},
};
constexpr int kEaRead = 12;

constexpr const char* kGerman = "../../raw/euroak/germ1000.raw";
constexpr int kCurves = 6;

// Rows first..first + n - 1 of slot s against the years x0 + r - 1, thick where the counts of
// slot `counts` exceed `limit`, broken where they are 0.
void slot_thickthin(int s, int counts, int first, int n, int x0, int limit) {
    if (n < 1 || first < 1 || first + n - 1 > kYearCap)
        return;
    core::Vec1<double> xs(n);
    for (int i = 1; i <= n; ++i)
        xs(i) = x0 + first + i - 2;
    crcsutil::thickthin(n, xs, core::Span1<const double>(&crn(first, s), n),
                        core::Span1<const int>(&num(first, counts), n), limit);
}

} // namespace

bool read_ea(int n, core::Vec1<int>& counts) {
    for (int k = 1; k <= kEaSites; ++k) {
        study::set_path(k, std::string("../../raw/EAoak/") + kSites[k - 1].file + ".raw");
        study::set_label(20 + k, kSites[k - 1].name);
    }
    if (n < 0 || n > kEaSites) {
        stand::out_err("East Anglian sites " + core::fmt_i(n, 1) + " not in 0 to 23 - study ended");
        return false;
    }
    counts.resize(n);
    study::empty_store();
    for (int k = 1; k <= n; ++k) {
        if (!study::read_more(kScandSet, {core::rtrim(cnam(k))}))
            return false;
        counts(k) = nc;
    }
    return true;
}

bool ea_sepx(int n) {
    core::Vec1<int> counts;
    if (!read_ea(n, counts) || n < 1)
        return false;
    study::detrend_into(n + 1);
    const int first = cfy(n + 1);
    // Each site's mean index by year on the grid of the all-sites chronology: first and last
    // rows of its series (missing rings included), a year without present rings missing.
    for (int k = 1; k <= n; ++k)
        study::group_mean(core::Span1<const double>(dx.data(), pool_used()), k == 1 ? 1 : counts(k - 1) + 1,
                          counts(k), study::By::Year, k, study::MeanForm{first, true});
    return true;
}

void ea_sep() {
    data.oak_ready = 0;
    study::set_path(30, "a) Three-curve Signal-free RCS");
    study::rcs_options(3, true);
    if (!ea_sepx(kEaRead))
        return;
    for (int k = 1; k <= kEaRead; ++k) {
        const int r0 = cfy(k), n = cyr(k);
        for (int i = 1; i <= kYearCap; ++i)
            crn(i, k + 24) = 0.0;
        if (n < 1 || r0 < 1 || r0 + n - 1 > kYearCap)
            continue;
        stand::spline_miss(n, core::Span1<const double>(&crn(r0, k), n), 20,
                           core::Span1<double>(&crn(r0, k + 24), n), core::Span1<const int>(&okc(r0, k), n));
    }
    data.oak_ready = 80;
}

void ea_sepd() {
    if (data.oak_ready != 80)
        return;
    const int axis = cfy(kEaRead + 1);
    struct Panel {
        int top;
        double hi;
        int offset;
        bool last;
    };
    // The site names stand 150 apart over the upper panel: one height for all, the largest up to
    // 22 at which each name keeps half a character clear of the next.
    int name_height = 22;
    const auto names_fit = [](int h) {
        const double room = 150 - 0.5 * gfx::text_length("0", h);
        for (int k = 1; k < kEaRead; ++k)
            if (gfx::text_length(core::rtrim(wnam(20 + k)), h) > room)
                return false;
        return true;
    };
    while (name_height > 10 && !names_fit(name_height))
        --name_height;
    for (const Panel& p : {Panel{150, 2.2, 0, false}, Panel{560, 1.9, 24, true}}) {
        grl = 200;
        grr = 2400;
        grt = p.top;
        grb = p.top + 400;
        gfx::labels(p.last ? "FLOAT" : "NONE", "X");
        gfx::name(p.last ? "Calendar Year" : "", "X");
        gfx::name("Index Value", "Y");
        crcsutil::zibbox(1001, 2009, 0.0, p.hi);
        study::panel_grid(1);
        for (int k = 1; k <= kEaRead; ++k) {
            gfx::setclr(k);
            // A site without series has a span below 1 rows and draws nothing.
            slot_thickthin(k + p.offset, k, cfy(k), cyr(k), axis, 3);
            if (!p.last) {
                gfx::height(name_height);
                gfx::messag(core::pad(wnam(20 + k), 20), grl + 150 * k - 100, grt - 45);
                gfx::height(22);
            }
        }
        // The panel's title: in the upper panel between the grid lines at 2.0 and 1.5 (36 and 127
        // below the top; above 2.0 it would not fit), in the lower one above the grid line at 1.5.
        gfx::setclr(15);
        gfx::messag(p.last ? std::string("b) As above but 20-year Smoothed") : core::pad(cnam(30), 60),
                    grl + 500, grt + (p.last ? 30 : 60));
        gfx::endgrf();
        gfx::linwid(1);
    }
}

void ger_oak() {
    data.oak_ready = 0;
    study::set_path(1, kGerman);
    if (!study::read_group(kScandSet, {kGerman}))
        return;
    crcsutil::det_default();
    sfo = 2;
    idt = -2;
    src = 1;
    for (int k = 1; k <= kCurves; ++k) {
        srcno = k;
        cf = k;
        stand::detrend();
        src = 2;
    }
    if (cyr(1) >= 1)
        for (int k = 1; k <= kCurves; ++k)
            study::smooth_slot(k, k, 50);
    constexpr const char* legends[kCurves] = {"One-Curve RCS",  "Two-Curve RCS",  "Three-Curve RCS",
                                              "Four-Curve RCS", "Five-Curve RCS", "Six-Curve RCS"};
    for (int k = 1; k <= kCurves; ++k)
        study::set_label(19 + k, legends[k - 1]);
    study::set_path(21, "German Oak, One to Six RCS Curves");
    data.oak_ready = 81;
}

void ger_oakd() {
    if (data.oak_ready != 81)
        return;
    // From the later of -2000 and the data's first year.
    const int f = cfy(1), x0 = std::max(-2000, f), r0 = x0 - f + 1, m = std::min(cyr(1), kYearCap) - r0 + 1;
    if (m < 1)
        return;
    grl = 200;
    grt = 140;
    grr = 2400;
    grb = 840;
    gfx::name("Mean Index", "Y");
    gfx::name("Calendar Year", "X");
    gfx::labels("FLOAT", "X");
    stand::plot_trees(m, core::Span1<const int>(&num(r0, 1), m));
    crcsutil::zibbox(x0, x0 + m - 1, 0.6, 1.5);
    study::panel_grid(1);
    constexpr int colours[kCurves] = {6, 9, 2, 12, 11, 15};
    // The legends stand 270 units apart: at height 18 the longest (15 characters, 223 units)
    // leaves three characters' room before the next, so each reads on its own.
    for (int k = 1; k <= kCurves; ++k) {
        gfx::setclr(colours[k - 1]);
        gfx::height(18);
        gfx::messag(core::rtrim(wnam(19 + k)), grl + 270 * k, grt - 45);
        gfx::height(22);
        slot_thickthin(k, k, r0, m, f, 999);
    }
    gfx::setclr(15);
    gfx::messag(core::pad(cnam(21), 60), grl + 150, grt + 30);
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace scand
