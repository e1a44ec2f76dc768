/*
 * Formats the results of one regression run as fixed-column text for the window and, if it is on
 * and opens, the journal. The lambda in rg_repj is the path each report line takes: it turns the
 * page, pads the text into the shared buffer detdata::mess, draws column ranges of it at their own
 * x and writes its leading part to the journal. The settings in chrondata must still be those of
 * the run that filled fit, since they decide which rows appear and which elements of fit are read.
 */
#include "compare/rg_report.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "compare/chrondata.h"
#include "core/fields.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/settings.h"

namespace chron {

namespace {

constexpr int kMess = 160;

// Fw.5, asterisks over the field when the value does not fit or is not finite.
std::string fw(double v, int w) {
    // The width includes sign and point: 123456.0 needs 12 characters with five decimals, so at w
    // = 11 it becomes 11 asterisks.
    return std::isfinite(v) ? core::fmt_f(v, w, 5, core::Ovf::stars) : std::string(w, '*');
}
std::string iw(int v, int w) { return core::fmt_i(v, w, core::Ovf::stars); }
// Tests the unrounded value, so 0.0500001 prints as 0.05000 without a mark; NaN fails the
// comparison and gets a blank too.
char mark(double p) { return p <= 0.05 ? '*' : ' '; }

// A screen piece: characters from..to of the line at x, or a text of its own at x.
struct Piece {
    int from, to, x;
    const char* own = nullptr;
};

} // namespace

void rg_repj(int n, const RegFit& fit) {
    using namespace chrondata;
    using detdata::mess;
    // An intercept takes element 1 of the fit arrays, so c is also the offset that puts predictor
    // k at k + c.
    const int c = rgconst == 1 ? 1 : 0;
    int y = 100;
    stand::OutFile jf;
    // With the journal off, open is not called and the file is left alone; if open fails, the
    // report still reaches the window.
    const bool jon = detdata::journal == 1 && jf.open("Journal.prn", true, "Open ");
    if (jon) {
        jf.put("", "Write ", "Journal.prn");
        jf.put(" REGRESSION REPORT", "Write ", "Journal.prn");
    }
    auto line = [&](const std::string& text, int len, const std::vector<Piece>& pieces, int step = 45) {
        // Tested before drawing, so a report that just fills the page ends without waiting for a
        // key.
        if (y > 2000) {
            stand::out_err("Cont");
            gfx::erase();
            y = 100;
        }
        mess = core::pad(text, kMess);
        for (const Piece& p : pieces)
            gfx::messag(p.own ? std::string(p.own) : core::sub(mess, p.from, p.to - p.from + 1), p.x, y);
        y += step;
        if (jon)
            jf.put(fmt::format(" {}", mess.substr(0, static_cast<std::size_t>(len))), "Write ",
                   "Journal.prn");
    };
    const std::vector<Piece> wide = {{1, 60, 200}}, widest = {{1, 80, 200}};
    // A coefficient line: "X", the number, the whole 20-character name (6-25), so that names
    // alike in their first characters read apart; then b (27-37), t (38-48), the permutation
    // probability and its mark (49-60), the parametric one and its mark (61-72).
    const std::vector<Piece> row = {
        {1, 25, 200}, {27, 37, 950}, {38, 48, 1200}, {49, 60, 1500}, {61, 72, 1820}};
    const std::string rule(60, '-');
    auto name = [](int kind, int s) {
        return core::pad(kind == 1 ? detdata::mnam(s) : detdata::wnam(s), 20);
    };

    line(fmt::format("Predictand Y = {}", name(detdata::toplin, xco(1))), 40, {{1, 40, 200}});
    line(fmt::format("Years={}  Constant {}  Predictors{}  Mode {}", iw(n, 4), iw(c, 1), iw(xrf, 3),
                     iw(rgmod, 1)),
         60, wide);
    if (xrf == 1) {
        const double b = fit.b(c + 1);
        // For a single predictor r is the root of rsq with the sign of its coefficient: rsq 0.25
        // and b -0.7 give -0.5. The max keeps a slightly negative rsq from becoming NaN.
        const double r = (b < 0 ? -1.0 : 1.0) * std::sqrt(std::max(fit.rsq, 0.0));
        line(fmt::format("  r ={}{:23}Two-tailed test:", fw(r, 9), ""), 60, wide);
    }
    line(fmt::format("Rsq ={}  F ={}  Prob (param) ={} {}", fw(fit.rsq, 9), fw(fit.f, 12), fw(fit.pf, 9),
                     mark(fit.pf)),
         60, {{1, 32, 200}, {34, 60, 1400}});
    if (rgmod > 0)
        line(fmt::format("{:34}Prob (perm)  ={} {}", "", fw(fit.pfp, 9), mark(fit.pfp)), 60, {{35, 60, 1400}},
             90);
    line(fmt::format("Regression coefficients:{}-tailed test", itail == 1 ? " Two" : " One"), 60, wide);
    if (rgmod == 1)
        line(fmt::format("Permutations of raw data:{}", iw(nperm, 6)), 60, wide);
    else if (rgmod == 2)
        line(fmt::format("Permutations of residuals:{}", iw(nperm, 6)), 60, wide);
    else
        line("No permutation test", 60, wide);
    line(rule, 60, wide);
    line(fmt::format("Variable{:24}Beta{:10}t     P-perm    P-param", "", ""), 80,
         {{0, 0, 200, "Variable"},
          {0, 0, 1000, "Beta"},
          {0, 0, 1320, "t"},
          {0, 0, 1500, "P-Perm"},
          {0, 0, 1820, "P_Param"}});
    line(rule, 80, widest);
    if (c == 1)
        line(fmt::format("X    Intercept{:12}{}{}{:12}{} ", "", fw(fit.b(1), 11), fw(fit.t(1), 11), "",
                         fw(fit.p(1), 11)),
             80, row);
    for (int k = 1; k <= xrf; ++k) {
        const int j = k + c;
        // Twelve blanks stand in for the value and its mark, which keeps the parametric
        // probability in columns 61-72 when no permutation was run.
        std::string perm(12, ' ');
        if (rgmod > 0)
            perm = fw(fit.q(j), 11) + mark(fit.q(j));
        line(fmt::format("X{}  {} {}{}{}{}{}", iw(k, 2), name(detdata::botlin, xro(k)), fw(fit.b(j), 11),
                         fw(fit.t(j), 11), perm, fw(fit.p(j), 11), mark(fit.p(j))),
             80, row);
    }
    line(rule, 80, widest);
    line(" * the parameter estimate is significant at the 0.05 level", 80, widest);
    if (jon)
        jf.close("Write ", "Journal.prn");
}

} // namespace chron
