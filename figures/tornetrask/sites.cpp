#include "figures/tornetrask/sites.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace vantle {

namespace {

using namespace detdata;

// Which study's results the slots hold: the drawings draw only their own.
SitesReady& sites_ready = data.sites_ready;

constexpr int kAgeRows = 620;         // age rows of the tables
constexpr int kAgeDrawn = 580;        // ages shown in the figures
constexpr int kSitesFirstYear = 1731; // first year shown in the figures
constexpr int kThick = 3;             // curves are thick where more rings than this stand behind a row

struct Names {
    const char* files[3];
    const char* labels[5]; // wnam(2..6)
};

const Names kSitesMxd[4] = {
    {{"../../raw/torn/S88.mxd", "../../raw/torn/G08o.mxd", "../../raw/torn/G08y.mxd"},
     {"Tornetrask S88 MXD", "Tornetrask G08 MXD", "G08 Old Cohort", "G08 Young Cohort", "Fig1.col"}},
    {{"../../raw/torn/S88.mxd", "../../raw/torn/G08oA.mxd", "../../raw/torn/G08yA.mxd"},
     {"SF S88 MXD", "SF G08A MXD", "SF G08A Old Cohort", "SF G08A Young Cohort", "Fig2.col"}},
    {{"../../raw/torn/S88.raw", "../../raw/torn/G08o.raw", "../../raw/torn/G08y.raw"},
     {"Tornetrask S88 TRW", "Tornetrask G08 TRW", "G08o Old Cohort", "G08y Young Cohort", "S1.col"}},
    {{"../../raw/torn/S88.raw", "../../raw/torn/G08oA.raw", "../../raw/torn/G08yA.raw"},
     {"SF S88 TRW", "SF G08A TRW", "SF G08A Old Cohort", "SF G08A Young Cohort", "S2.col"}},
};

const Names kG11[2] = {
    {{"../../raw/torn/S88.mxd", "../../raw/torn/G1112o.mxd", "../../raw/torn/G1112y.mxd"},
     {"Tornetrask G1112 MXD", "Tornetrask S88 MXD", "G1112o Cohort", "G1112y Cohort", "S7.col"}},
    {{"../../raw/torn/S88.mxd", "../../raw/torn/G1112oA.mxd", "../../raw/torn/G1112yA.mxd"},
     {"SF G1112A MXD", "SF S88 MXD", "SF G1112oA Cohort", "SF G1112yA Cohort", "S8.col"}},
};

void set_names(const Names& n) {
    for (int k = 1; k <= 3; ++k)
        study::set_path(k, n.files[k - 1]);
    for (int k = 2; k <= 6; ++k)
        study::set_label(k, n.labels[k - 2]);
}

// The set's studies use the slots of the user's bank only.
void clear_slots() {
    for (int s = 1; s <= kBankLimit; ++s)
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
        }
}

// The table wnam(6): an age block and a year block, each under "S88G08" and the four legends
// in the order of its value columns (titles = wnam indices).
void sites_write_table(const int (&titles)[4]) {
    const std::string name = core::rtrim(wnam(6));
    std::vector<std::string> head = {"S88G08"};
    for (int k : titles)
        head.push_back(core::pad(wnam(k), 20));
    std::vector<std::string> lines = head;
    auto pair = [](int count, double v) { return core::fmt_i(count, 5) + core::fmt_f(v, 8, 3); };
    for (int n = 1; n <= kAgeRows; ++n) {
        std::string l = core::fmt_i(n, 6) + pair(mcnt(n, 12), mval(n, 12));
        for (int s = 23; s <= 26; ++s)
            l += pair(num(n, s), crn(n, s));
        lines.push_back(l);
    }
    lines.insert(lines.end(), head.begin(), head.end());
    for (int r = 1; r <= cyr(1); ++r) {
        std::string l = core::fmt_i(cfy(1) + r - 1, 6) + pair(num(r, 1), crn(r, 1));
        for (int s = 33; s <= 36; ++s)
            l += pair(num(r, s), crn(r, s));
        lines.push_back(l);
    }
    study::write_lines(name, lines);
}

// ---- drawings

struct Curve {
    int colour, slot;
    bool first; // legend at the first position, else the second
    int label;  // wnam index of the legend
};

struct SitePanel {
    int top, bottom;
    const char* xlabels; // nullptr: as the previous panel left them
    const char* xname;   // nullptr: as the previous panel left it
    const char* yname;
    bool by_age;
    int bars; // slot of the count bars
    double ylow, yhigh;
    Curve curves[2];
    const char* count;
};

// A curve through the rows first..last of slot s at x positions xs(row).
void sites_slot_curve(int s, const std::vector<int>& rows, const std::vector<double>& xs) {
    const int n = static_cast<int>(rows.size());
    if (n < 1)
        return;
    std::vector<double> ys;
    std::vector<int> counts;
    for (int r : rows) {
        ys.push_back(crn(r, s));
        counts.push_back(num(r, s));
    }
    crcsutil::thickthin(n, core::Span1<const double>(xs.data(), n), core::Span1<const double>(ys.data(), n),
                        core::Span1<const int>(counts.data(), n), kThick);
}

// Rows and x positions of slot s: ages cfy(s)..min(cly(s), 580), or the years from the later of
// cfy(s) and 1731 to cly(s) (rows of slot 1's calendar). None for an empty group.
void curve_points(int s, bool by_age, std::vector<int>& rows, std::vector<double>& xs) {
    rows.clear();
    xs.clear();
    if (cyr(s) < 1)
        return;
    if (by_age) {
        for (int a = std::max(cfy(s), 1); a <= std::min(cly(s), kAgeDrawn); ++a) {
            rows.push_back(a);
            xs.push_back(a);
        }
    } else {
        for (int y = std::max(cfy(s), kSitesFirstYear); y <= cly(s); ++y) {
            const int r = y - cfy(1) + 1;
            if (r < 1 || r > kYearCap)
                continue;
            rows.push_back(r);
            xs.push_back(y);
        }
    }
}

// Texts right of a panel stand this far right of its frame, past the count scale (grr + 8).
constexpr int kSiteTextsRight = 100;

// One panel; beside: its legends and count label one under another right of the frame, where
// neither the curves nor the grid lines run.
void site_panel(const SitePanel& p, int last_year, bool beside) {
    grl = 200;
    grr = 2400;
    grt = p.top;
    grb = p.bottom;
    if (p.xname != nullptr)
        gfx::name(p.xname, "X");
    if (p.xlabels != nullptr)
        gfx::labels(p.xlabels, "X");
    gfx::name(p.yname, "Y");
    if (cyr(p.bars) >= 1) {
        std::vector<int> c;
        if (p.by_age) {
            for (int a = 1; a <= kAgeDrawn; ++a)
                c.push_back(num(a, p.bars));
        } else {
            for (int y = kSitesFirstYear; y <= last_year; ++y) {
                const int r = y - cfy(1) + 1;
                c.push_back(r >= 1 && r <= kYearCap ? num(r, p.bars) : 0);
            }
        }
        const int n = static_cast<int>(c.size());
        stand::plot_trees(n, core::Span1<const int>(c.data(), n));
    }
    if (p.by_age)
        crcsutil::zibbox(1, kAgeDrawn, p.ylow, p.yhigh);
    else
        crcsutil::zibbox(kSitesFirstYear, last_year, p.ylow, p.yhigh);
    gfx::setclr(8);
    gfx::grid(1, 1);
    gfx::height(22);
    std::vector<int> rows;
    std::vector<double> xs;
    const int x = grr + kSiteTextsRight;
    for (const Curve& c : p.curves) {
        gfx::setclr(c.colour);
        curve_points(c.slot, p.by_age, rows, xs);
        sites_slot_curve(c.slot, rows, xs);
        gfx::linwid(1);
        if (beside)
            gfx::messag(core::rtrim(wnam(c.label)), x, grt + (c.first ? 25 : 65));
        else
            gfx::messag(core::rtrim(wnam(c.label)), grl + (c.first ? 440 : 1100), grt + 25);
    }
    gfx::setclr(8);
    if (beside)
        gfx::messag(p.count, x, grt + 105);
    else
        gfx::messag(p.count, grl + 1700, grt + 25);
    gfx::endgrf();
    gfx::linwid(1);
}

void site_figure(const std::vector<SitePanel>& panels, int last_year, bool beside = false) {
    for (const SitePanel& p : panels)
        site_panel(p, last_year, beside);
}

// The five panels of the density figures; g11 relabels and ends the years in 2010.
std::vector<SitePanel> five_panels(bool g11) {
    const int site = g11 ? 3 : 2, second = g11 ? 2 : 3;
    const char* cohorts = g11 ? "G1112 Tree Count" : "G08 Tree Count";
    return {
        {140,
         440,
         "NONE",
         "",
         "a) Mean MXD",
         true,
         23,
         0.44,
         0.78,
         {{9, 23, true, site}, {12, 24, false, second}},
         "S88 Tree Count"},
        {450,
         750,
         "FLOAT",
         "Ring Age",
         "b) Mean MXD",
         true,
         24,
         0.44,
         0.78,
         {{11, 26, true, 5}, {2, 25, false, 4}},
         cohorts},
        {900,
         1200,
         "NONE",
         "",
         "c) Index",
         false,
         33,
         0.61,
         1.35,
         {{9, 33, true, site}, {2, 35, false, 4}},
         "S88 Tree Count"},
        {1210,
         1510,
         nullptr,
         nullptr,
         "d) Index",
         false,
         34,
         0.61,
         1.35,
         {{2, 35, false, 4}, {11, 36, true, 5}},
         cohorts},
        {1520,
         1820,
         "FLOAT",
         "Calendar Year",
         "e) Index",
         false,
         1,
         0.61,
         1.35,
         {{9, 33, true, site}, {12, 34, false, second}},
         "All Trees Count"},
    };
}

} // namespace

bool comp_sites(int kind) {
    crcsutil::det_default();
    study::empty_store();
    if (!study::read_more({cnam(1)}))
        return false;
    const int c1 = nc;
    if (!study::read_more({cnam(2)}))
        return false;
    const int c2 = nc;
    if (!study::read_more({cnam(3)}))
        return false;
    int first = fy(1), last = ly(1);
    for (int i = 2; i <= nc; ++i) {
        first = std::min(first, fy(i));
        last = std::max(last, ly(i));
    }
    if (last - first + 1 > kYearCap) {
        stand::out_err("Span of the series over " + core::fmt_i(kYearCap, 1) + " years - study ended");
        return false;
    }
    cf = 1;
    idt = -2;
    stand::detrend();

    for (int s : {23, 24, 25, 26, 33, 34, 35, 36}) {
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
            okc(r, s) = 0;
        }
        cfy(s) = cly(s) = cyr(s) = 0;
    }
    // Groups of a series: its age slots (year slots are 10 above).
    auto slots_of = [&](int i) -> std::vector<int> {
        if (i <= c1)
            return {23};
        return {24, i <= c2 ? 25 : 26};
    };
    auto widen = [](int s, int lo, int hi) {
        if (cyr(s) == 0) {
            cfy(s) = lo;
            cly(s) = hi;
        } else {
            cfy(s) = std::min(cfy(s), lo);
            cly(s) = std::max(cly(s), hi);
        }
        cyr(s) = cly(s) - cfy(s) + 1;
    };
    int out = 0;
    for (int i = 1; i <= nc; ++i) {
        const auto groups = slots_of(i);
        int lo = 0, hi = 0;
        for (int j = 1; j <= yr(i); ++j) {
            const int p = ad(i) + j - 1;
            ax(p) = kind == 1 ? x(p) : fx(p);
            const int a = fy(i) - pth(i) + j - 1;
            const int r = fy(i) - cfy(1) + j;
            if (a >= 1 && a <= kYearCap) {
                for (int s : groups) {
                    crn(a, s) += ax(p);
                    num(a, s) += 1;
                }
                if (hi == 0)
                    lo = a;
                hi = a;
            } else {
                ++out;
            }
            for (int s : groups) {
                crn(r, s + 10) += dx(p);
                num(r, s + 10) += 1;
            }
        }
        for (int s : groups) {
            if (hi > 0)
                widen(s, lo, hi);
            widen(s + 10, fy(i), ly(i));
        }
    }
    for (int s : {23, 24, 25, 26, 33, 34, 35, 36})
        for (int r = 1; r <= kYearCap; ++r)
            if (num(r, s) > 0) {
                crn(r, s) /= num(r, s);
                okc(r, s) = 1;
            }
    if (out > 0)
        stand::out_err(core::fmt_i(out, 1) + " rings with a ring age outside 1 to " +
                       core::fmt_i(kYearCap, 1) + " left out");
    return true;
}

void fig1_mxd(int variant) {
    if (variant >= 1 && variant <= 4)
        set_names(kSitesMxd[variant - 1]);
    sites_ready = SitesReady::none;
    clear_slots();
    if (!comp_sites(variant))
        return;
    sites_ready = SitesReady::mxd;
    sites_write_table({2, 3, 4, 5});
}

void fig1_g11(int variant) {
    crcsutil::det_default();
    study::empty_store();
    if (variant >= 1 && variant <= 2)
        set_names(kG11[variant - 1]);
    sites_ready = SitesReady::none;
    clear_slots();
    if (!comp_sites(variant))
        return;
    sites_ready = SitesReady::g11;
    // Title lines in the order of the value columns: site collection first.
    sites_write_table({3, 2, 4, 5});
}

void fig1_mxdd() {
    if (sites_ready != SitesReady::mxd)
        return;
    site_figure(five_panels(false), 2005);
}

void fig1_g11d() {
    if (sites_ready != SitesReady::g11)
        return;
    site_figure(five_panels(true), 2010);
}

void figa1_trwd() {
    if (sites_ready != SitesReady::mxd)
        return;
    // The texts right of the frames: inside them the grid line next to the top (1.5 mm, an index
    // of 2) ran through the legends.
    site_figure({{140,
                  460,
                  "NONE",
                  "",
                  "a) Ring Width",
                  true,
                  23,
                  0.0,
                  1.7,
                  {{9, 23, true, 2}, {12, 24, false, 3}},
                  "S88 Tree Count"},
                 {480,
                  800,
                  "FLOAT",
                  "Ring Age",
                  "b) Ring Width",
                  true,
                  24,
                  0.0,
                  1.7,
                  {{11, 26, true, 5}, {2, 25, false, 4}},
                  "G08 Tree Count"},
                 {960,
                  1280,
                  "NONE",
                  "",
                  "c) Index",
                  false,
                  33,
                  0.5,
                  2.25,
                  {{9, 33, true, 2}, {12, 34, false, 3}},
                  "S88 Tree Count"},
                 {1300,
                  1620,
                  "FLOAT",
                  "Calendar Year",
                  "d) Index",
                  false,
                  34,
                  0.5,
                  2.25,
                  {{11, 36, true, 5}, {2, 35, false, 4}},
                  "G08 Tree Count"}},
                2005, true);
}

} // namespace vantle
