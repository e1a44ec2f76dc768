#include "utils/running_eps.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "engine/parallel.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "utils/graph.h"

namespace crcsutil {

using namespace detdata;

namespace {

double ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// Slot s + 1 := the per-year standard deviation of the current chronology's final column;
// slot s + 2 := slot s + 1 / slot s where okc(i, 2) (and, for the report with ratio indices,
// slot s above 0; the report copies slot s + 1 for other index kinds).
void spread(int s, int m, EpsMode mode) {
    for (int i = 1; i <= m; ++i) {
        crn(i, s + 1) = xcsd(i, 12);
        if (mode == EpsMode::Report && idb != 1)
            crn(i, s + 2) = crn(i, s + 1);
        else if (okc(i, 2) == 1 && (mode == EpsMode::Study || crn(i, s) > 0.0))
            crn(i, s + 2) = ratio(crn(i, s + 1), crn(i, s));
        else
            crn(i, s + 2) = 0.0;
    }
}

} // namespace

double eps_value(double r, double n) {
    if (!(r > 0.01))
        return 0.0;
    const double d = r * (n - 1.0) + 1.0;
    return d != 0.0 ? n * r / d : 0.0;
}

void eps_detrend(int w, EpsMode mode) {
    cf = 1;
    stand::detrend();
    const int m = cyr(1);
    for (int i = 1; i <= m; ++i)
        okc(i, 2) = num(i, 1) > 3 ? 1 : 0;
    spread(1, m, mode);
    const int used = pool_used();
    for (int p = 1; p <= used; ++p)
        eps_rcs(p) = dx(p);
    cf = 4;
    idt = w;
    stand::detrend();
    cf = 1;
    spread(4, m, mode);
}

namespace {

// Window centres are taken in blocks of this many; each block forms its pair sums afresh from its
// first centre and slides them on, so that the results do not depend on how the blocks are shared.
constexpr int kBlock = 64;

// Sums over the years that a pair of series both have present, of both index kinds (shifted by
// 1, around which indices lie, for precision): count, x, y, xx, yy, xy.
struct PairSums {
    double m = 0.0, s[2][5] = {};
    // Adds (sign +1) or removes (-1) the ring of series a at pool position pa and of b at pb.
    void step(int pa, int pb, double sign) {
        if (xok(pa) != 1 || xok(pb) != 1)
            return;
        m += sign;
        const double val[2][2] = {{dx(pa) - 1.0, dx(pb) - 1.0}, {eps_rcs(pa) - 1.0, eps_rcs(pb) - 1.0}};
        for (int k = 0; k < 2; ++k) {
            const double x = val[k][0], y = val[k][1];
            s[k][0] += sign * x;
            s[k][1] += sign * y;
            s[k][2] += sign * x * x;
            s[k][3] += sign * y * y;
            s[k][4] += sign * x * y;
        }
    }
    // Pearson's correlation of kind k (0 spline, 1 RCS); 0 when either series has no spread.
    double r(int k) const {
        const double sxx = s[k][2] - s[k][0] * s[k][0] / m, syy = s[k][3] - s[k][1] * s[k][1] / m;
        const double sxy = s[k][4] - s[k][0] * s[k][1] / m;
        if (!(sxx > 1e-12 * s[k][2]) || !(syy > 1e-12 * s[k][3]))
            return 0.0;
        return sxy / std::sqrt(sxx * syy);
    }
};

// Pair sums of the centres of one block, in pair order.
struct BlockSums {
    core::Vec1<double> ssum{kBlock}, rsum{kBlock};
    core::Vec1<int> scnt{kBlock}, rcnt{kBlock};
};

// The RBar sums of centres j0..j1 (slot 1 positions): every pair of series a < b (store order)
// that both cover a centre's whole window of w years, their correlation over the years both have
// present when these are all w years or at least 5 (stand::covmiss's rule), spline then RCS.
void block_pairs(int j0, int j1, int w, BlockSums& b) {
    const int n = j1 - j0 + 1;
    for (int i = 1; i <= n; ++i) {
        b.ssum(i) = b.rsum(i) = 0.0;
        b.scnt(i) = b.rcnt(i) = 0;
    }
    // Window of centre j: years y1(j) .. y1(j) + w - 1.
    const int base = cfy(1) - w / 2 - 1;
    const int first = base + j0, last = base + j1 + w - 1; // years any window of the block touches
    for (int a = 1; a <= nc; ++a) {
        if (fy(a) > last - w + 1 || ly(a) < first + w - 1)
            continue;
        for (int c = a + 1; c <= nc; ++c) {
            const int lo = std::max(fy(a), fy(c)), hi = std::min(ly(a), ly(c));
            // Centres whose window lies in lo..hi.
            const int ja = std::max(j0, lo - base), jb = std::min(j1, hi - w + 1 - base);
            if (ja > jb)
                continue;
            PairSums p;
            const int y1 = base + ja;
            for (int y = y1; y < y1 + w; ++y)
                p.step(ad(a) + y - fy(a), ad(c) + y - fy(c), 1.0);
            for (int j = ja;; ++j) {
                if (p.m >= w || p.m >= 5) {
                    const int i = j - j0 + 1;
                    b.ssum(i) += p.r(0);
                    ++b.scnt(i);
                    b.rsum(i) += p.r(1);
                    ++b.rcnt(i);
                }
                if (j == jb)
                    break;
                const int out = base + j, in = out + w;
                p.step(ad(a) + out - fy(a), ad(c) + out - fy(c), -1.0);
                p.step(ad(a) + in - fy(a), ad(c) + in - fy(c), 1.0);
            }
        }
    }
}

// Window centre j (position in slot 1) with its pair sums: slots 8 to 19 and the pair counts at
// row j only.
void centre(int j, int w, EpsMode mode, double ssum, int scnt, double rsum, int rcnt) {
    const int s = j - w / 2, e = s + w - 1;
    crn(j, 8) = ssum / std::max(scnt, 1);
    num(j, 8) = scnt;
    crn(j, 11) = rsum / std::max(rcnt, 1);
    num(j, 11) = rcnt;

    // Window means of the standard deviations and their ratios to the chronology.
    double s5 = 0.0, s6 = 0.0, s2 = 0.0, s3 = 0.0;
    int flagged = 0;
    for (int i = s; i <= e; ++i) {
        s5 += crn(i, 5);
        s6 += crn(i, 6);
        s2 += crn(i, 2);
        s3 += crn(i, 3);
        flagged += okc(i, 2) == 1 ? 1 : 0;
    }
    const double div = mode == EpsMode::Report ? flagged : w;
    crn(j, 9) = ratio(s5, div);
    crn(j, 10) = ratio(s6, div);
    crn(j, 12) = ratio(s2, div);
    crn(j, 13) = ratio(s3, div);
    crn(j, 14) = ratio(crn(j, 12), crn(j, 9));
    crn(j, 15) = ratio(crn(j, 13), crn(j, 10));

    const double n = num(j, 1);
    const double n1 = ratio(n, crn(j, 14) * crn(j, 14));
    const double n2 = ratio(n, crn(j, 15) * crn(j, 15));
    crn(j, 16) = eps_value(crn(j, 8), n);
    crn(j, 17) = eps_value(crn(j, 11), n);
    crn(j, 18) = eps_value(crn(j, 11), n1);
    crn(j, 19) = eps_value(crn(j, 11), n2);
}

} // namespace

EpsSpan eps_windows(int w, EpsMode mode) {
    const int m = cyr(1);
    EpsSpan sp;
    for (int i = 1; i <= m; ++i)
        if (okc(i, 2) == 1) {
            if (sp.first == 0)
                sp.first = i;
            sp.last = i;
        }
    if (mode == EpsMode::Report)
        for (int i = 1; i <= m; ++i) {
            num(i, 8) = 0;
            num(i, 11) = 0;
        }
    if (sp.first > 0) {
        sp.c1 = sp.first + w / 2;
        sp.c2 = sp.last - (w + 1) / 2 + 1;
    }
    cfy(2) = sp.c1;
    cly(2) = sp.c2;
    cyr(2) = std::max(0, sp.c2 - sp.c1 + 1);

    // Each block of centres writes its own rows only; large sets share the blocks among threads.
    const int centres = std::max(0, sp.c2 - sp.c1 + 1);
    const int blocks = (centres + kBlock - 1) / kBlock;
    const long long work = static_cast<long long>(centres) * nc * nc;
    const int nthreads = work >= 1000000LL && blocks > 1 ? stand::machine_threads() : 1;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex lock;
    auto share = [&] {
        try {
            BlockSums b;
            for (int k = next++; k < blocks && !failed; k = next++) {
                const int j0 = sp.c1 + k * kBlock, j1 = std::min(sp.c2, j0 + kBlock - 1);
                block_pairs(j0, j1, w, b);
                for (int j = j0; j <= j1; ++j) {
                    const int i = j - j0 + 1;
                    if (mode == EpsMode::Study || okc(j, 2) == 1)
                        centre(j, w, mode, b.ssum(i), b.scnt(i), b.rsum(i), b.rcnt(i));
                }
            }
        } catch (...) {
            const std::lock_guard<std::mutex> g(lock);
            if (!error)
                error = std::current_exception();
            failed = true;
        }
    };
    stand::run_shared(nthreads, share);
    if (error)
        std::rethrow_exception(error);
    if (mode == EpsMode::Report)
        for (int i = 1; i <= m; ++i)
            okc(i, 8) = num(i, 8) > 0 && num(i, 11) > 0 ? 1 : 0;
    if (sp.first == 0)
        stand::out_err("No year with more than 3 series - no RBar windows");
    return sp;
}

std::string eps_row(int j) {
    using core::fmt_f;
    using core::fmt_i;
    std::string row =
        fmt_i(cfy(1) + j - 1, 6) + fmt_i(num(j, 1), 6) + fmt_i(num(j, 8), 6) + fmt_i(num(j, 11), 6);
    row += fmt_f(crn(j, 8), 8, 2) + fmt_f(crn(j, 11), 8, 2);
    for (int s = 16; s <= 19; ++s)
        row += fmt_f(crn(j, s), 7, 2);
    return row;
}

void eps_prep1(int w, stand::OutFile& report, std::string_view name) {
    eps_detrend(w, EpsMode::Report);
    const EpsSpan sp = eps_windows(w, EpsMode::Report);
    const int y0 = cfy(1);
    auto put = [&](const std::string& line) { report.put(line, "Write", name); };
    using core::fmt_f;
    using core::fmt_i;

    put(core::pad(wnam(61), 20) + "  " + core::pad(cnam(61), 60));
    put("");
    std::string range = "Chronology";
    range += fmt_i(cfy(1), 5) + fmt_i(cly(1), 5);
    range += "  >4 Range";
    range += fmt_i(sp.first > 0 ? y0 + sp.first - 1 : 0, 5) + fmt_i(sp.last > 0 ? y0 + sp.last - 1 : 0, 5);
    range += "RBar Range  fy ";
    range += fmt_i(sp.c1 <= sp.c2 ? y0 + sp.c1 - 1 : 0, 5) + fmt_i(sp.c1 <= sp.c2 ? y0 + sp.c2 - 1 : 0, 5);
    put(range);
    for (const char* l : {"Scnt    = Count for Rbar of Spline", "Rcnt    = Count for Rbar of RCS",
                          "sp RBar = Rbar of 50-year Spline", "RC RBar = Rbar of RCS",
                          "sp EPS  = EPS for 50-year Spline", "RC EPS  = EPS for RCS",
                          "efEPS   = Effective EPS for RCS", "aefEPS  = Adjusted effective EPS for RCS"})
        put(l);
    put("");
    put("  Year Count  Scnt  Rcnt sp RBar RC RBar sp EPS RC EPS  efECS aefEPS");
    for (int j = sp.c1; j <= sp.c2; ++j) {
        if (okc(j, 2) != 1)
            continue;
        put(eps_row(j));
    }
    for (const char* l : {" ", "CRN    = RCS chronology indices", "Rdev   = RCS standard deviation",
                          "ScRdev = RCS scaled standard deviation", "SCRN   = Spline chronology indices",
                          "Sdev   = Spline standard deviation", "ScSdev = Spline scaled standard deviation",
                          "Year Count     CRN    Rdev  ScRdev    SCRN    SDev  ScSdev"})
        put(l);
    for (int i = 1; i <= cyr(1); ++i) {
        std::string row = fmt_i(y0 + i - 1, 5) + fmt_i(num(i, 1), 5);
        for (int s = 1; s <= 6; ++s)
            row += fmt_f(crn(i, s), 8, 4);
        put(row);
    }
}

void eps_legends(const std::string& adjusted, int rcs, int adjusted_colour) {
    const struct {
        const char* text;
        int colour;
    } legends[] = {{"Spline EPS", 15}, {"RCS EPS", rcs}, {adjusted.c_str(), adjusted_colour}};
    for (int k = 0; k < 3; ++k)
        beside_frame(legends[k].text, legends[k].colour, grt + 20 + 40 * k);
}

void eps_draw(const EpsLook& look) {
    const int c1 = cfy(2);
    const int n = std::max(0, std::min(cly(2) - 1, kYearCap) - c1 + 1);
    const bool curves = n >= 2 && c1 >= 1;
    std::vector<double> xs, s8, s11, s16, s17, s19;
    std::vector<int> ok, depth;
    if (curves)
        for (int j = c1; j < c1 + n; ++j) {
            xs.push_back(cfy(1) + j - 1);
            s8.push_back(crn(j, 8));
            s11.push_back(crn(j, 11));
            s16.push_back(crn(j, 16));
            s17.push_back(crn(j, 17));
            s19.push_back(crn(j, 19));
            ok.push_back(look.gaps ? okc(j, 8) : 1);
            depth.push_back(num(j, 1));
        }
    const int x1 = curves ? static_cast<int>(xs.front()) : cfy(1);
    const int x2 = curves ? static_cast<int>(xs.back()) : std::max(cly(1), cfy(1) + 1);
    auto span = [&](const std::vector<double>& v) { return core::Span1<const double>(v.data(), n); };
    auto draw = [&](const std::vector<double>& v, int colour) {
        gfx::setclr(colour);
        line_miss(n, span(xs), span(v), core::Span1<const int>(ok.data(), n));
    };
    auto frame = [&](double lo, double hi, double above_clear) {
        zibbox(x1, x2, lo, hi, 0.0, above_clear);
        gfx::setclr(8);
        gfx::grid(1, 1);
        gfx::linwid(look.width);
        gfx::height(22);
    };

    grl = 200;
    grr = look.right;
    grt = 140;
    grb = 440;
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name("RBar Values", "Y");
    frame(look.rbar_lo, look.rbar_hi, 0.0);
    if (curves) {
        // The legends right of the frame, one above the other: inside it the curves, the grid
        // lines (one every 0.2) and the year ticks leave no band that holds a text.
        draw(s8, 15);
        gfx::messag("Spline RBar", grr + 30, grt + 20);
        draw(s11, 12);
        gfx::messag("RCS RBar", grr + 30, grt + 60);
        gfx::setclr(15);
        for (const auto& t : look.titles)
            gfx::messag(t.text, grl + t.dx, grt - 45);
    }
    gfx::endgrf();
    gfx::linwid(1);

    // The EPS panel stands close under the RBar panel: its top label would touch that floor.
    grt = look.eps_top;
    grb = look.eps_bottom;
    if (curves)
        stand::plot_trees(n, core::Span1<const int>(depth.data(), n));
    gfx::labels("FLOAT", "X");
    gfx::name("Calendar Year", "X");
    gfx::name("EPS Values", "Y");
    frame(look.eps_lo, look.eps_hi, kBoxLabel);
    if (curves) {
        draw(s16, 15);
        draw(s17, 12);
        draw(s19, 9);
        // The legends beside their own frame, past the sample-depth scale: inside it the
        // sample-depth area would lie under them.
        eps_legends("RCS adj eff EPS");
    }
    gfx::setclr(15);
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace crcsutil
