#include "compare/pcomp.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <Eigen/Dense>
#include <fmt/format.h>

#include "compare/chrondata.h"
#include "compare/stores.h"
#include "core/message.h"
#include "core/text.h"
#include "core/whole_file.h"
#include "engine/stats.h"
#include "series/names.h"
#include "series/screen.h"
#include "utils/settings.h"

namespace chron {

namespace {

// Years of the last run's common period that every chosen series has (1 = used), and their
// number (chrondata.h).
core::Vec1<int>& used = chrondata::data.pcomp_used;
int& nused = chrondata::data.pcomp_nused;

// Scores of component k over the years used, into s(1..nused).
void scores(int k, int chs, core::Vec1<double>& s) {
    for (int t = 1; t <= nused; ++t) {
        double v = 0.0;
        for (int i = 1; i <= chs; ++i)
            v += chrondata::evec(i, k) * chrondata::rgx(t, i);
        s(t) = v;
    }
}

} // namespace

void ch_mnmx(int& fy, int& ly) {
    const StoreView st = store_view(detdata::botlin);
    const int c = chrondata::rgcol;
    fy = st.first(c);
    ly = st.last(c);
    for (int i = 1; i <= detdata::chs; ++i) {
        fy = std::max(fy, st.first(detdata::chc(i)));
        ly = std::min(ly, st.last(detdata::chc(i)));
    }
}

bool htdql(int n, const core::Mat1<double>& a, core::Vec1<double>& d, core::Mat1<double>& z) {
    if (n < 1)
        return true;
    Eigen::MatrixXd m(n, n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            m(i - 1, j - 1) = a(i, j);
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(m);
    if (es.info() != Eigen::Success) {
        std::puts("htdql: eigenvector calc stop > 30 iters");
        std::fflush(stdout);
        return false;
    }
    // The solver's increasing order, reversed.
    for (int k = 1; k <= n; ++k) {
        d(k) = es.eigenvalues()(n - k);
        for (int i = 1; i <= n; ++i)
            z(i, k) = es.eigenvectors()(i - 1, n - k);
    }
    return true;
}

void gmas(core::Mat1<double>& z, int n) {
    for (int k = 1; k <= n; ++k) {
        double pos = 0.0, neg = 0.0;
        for (int i = 1; i <= n; ++i)
            (z(i, k) >= 0.0 ? pos : neg) += z(i, k) * z(i, k);
        if (neg > pos)
            for (int i = 1; i <= n; ++i)
                z(i, k) = -z(i, k);
    }
}

void pc_calc(int field) {
    using namespace chrondata;
    const StoreView st = store_view(detdata::botlin);
    const int chs = detdata::chs;
    if (chs < 1) {
        core::message("Principal components: no series chosen");
        return;
    }
    if (chs > kTable || st.count + chs > st.cap) {
        core::message(no_room("Principal components", st, chs, "a component", true, 2));
        return;
    }
    for (int i = 1; i <= chs; ++i)
        if (detdata::chc(i) < 1 || detdata::chc(i) > st.count) {
            core::message("Principal components: a chosen series is not in the store");
            return;
        }
    rgcol = detdata::chc(1);
    ch_mnmx(rgfy, rgly);
    const int ny = rgly - rgfy + 1;
    if (ny > kRegYears) {
        core::message("Principal components: common period longer than 2000 years");
        return;
    }
    // Years used: present in every chosen series.
    nused = 0;
    for (int y = 1; y <= std::max(ny, 0); ++y) {
        int all = 1;
        for (int i = 1; i <= chs && all; ++i) {
            const int s = detdata::chc(i);
            all = st.ok(rgfy + y - 1 - st.first(s) + 1, s) == 1;
        }
        used(y) = all;
        nused += all;
    }
    if (nused < 2) {
        core::message("Principal components: fewer than 2 years common to the chosen series");
        return;
    }
    const int n = nused;
    for (int i = 1; i <= chs; ++i) {
        const int s = detdata::chc(i);
        int t = 0;
        for (int y = 1; y <= ny; ++y)
            if (used(y))
                rgx(++t, i) = st.val(rgfy + y - 1 - st.first(s) + 1, s);
        double m = 0.0, sd = 0.0;
        if (!stand::has_spread(core::Span1<const double>::column(rgx, i, n), n, m, sd)) {
            core::message(
                fmt::format("Principal components: series {} has no spread", core::rtrim(st.name(s))));
            return;
        }
        for (t = 1; t <= n; ++t)
            rgx(t, i) = (rgx(t, i) - m) / sd;
    }
    for (int i = 1; i <= chs; ++i) {
        covb(i, i) = 1.0;
        for (int j = i + 1; j <= chs; ++j) {
            double s = 0.0;
            const double* xi = rgx.column(i);
            const double* xj = rgx.column(j);
            for (int t = 0; t < n; ++t)
                s += xi[t] * xj[t];
            covb(i, j) = covb(j, i) = s / (n - 1);
        }
    }
    if (!htdql(chs, covb, eval, evec)) {
        core::message("Principal components: the eigenvectors did not converge");
        return;
    }
    gmas(evec, chs);

    // Names: the stem (the field, or "PC" when it holds less than two characters) followed by
    // the component's number, two digits at least; a stem too long for the number within the
    // store's 20 characters is cut to leave room for it, so that every component of the run has
    // a name of its own.
    const std::string label = core::rtrim(detdata::b(field).label);
    const std::string stem = label.size() < 2 ? std::string("PC") : label;
    std::vector<rawfmt::Renamed> renamed; // said once for the run
    std::string cut_stem;                 // the stem as the last name cut it, "" when not cut
    core::Vec1<double> sc(n);
    for (int k = 1; k <= chs; ++k) {
        const int s = st.count + k;
        const std::string num = fmt::format("{:02d}", k);
        const std::string fit = core::cut(stem, 20 - static_cast<int>(num.size()));
        if (fit.size() < stem.size())
            cut_stem = fit;
        st.name(s) = made_name(st, s, fit + num, &renamed);
        st.first(s) = rgfy;
        st.last(s) = rgly;
        st.len(s) = ny;
        scores(k, chs, sc);
        for (int y = 1, t = 0; y <= st.rows; ++y) {
            const bool in = y <= ny && used(y);
            st.val(y, s) = in ? sc(++t) : (y <= ny ? st.missing : 0.0);
            st.ok(y, s) = in ? 1 : 0;
            // A year with a score counts one in the bank, as a loaded save file's year does:
            // the chronology writers take a depth of 0 for a year without data.
            if (st.depth)
                (*st.depth)(y, s) = in ? 1 : 0;
        }
        st.made(s) = 1;
    }
    st.count += chs;
    if (st.climate)
        met_range();
    if (!cut_stem.empty())
        core::message(fmt::format("Principal components: the name {} cut to {} to hold the component numbers",
                                  stem, cut_stem));
    rawfmt::say_renamed("Principal components: names that would repeat made unique", renamed);
    detdata::b(field).label = std::string(detdata::kLabel, ' ');
    if (detdata::journal == 1)
        pc_rep(ny);
}

void pc_rep(int ny) {
    using namespace chrondata;
    (void)ny;
    const StoreView st = store_view(detdata::botlin);
    const int chs = detdata::chs;
    const int n = nused;
    double tot = 0.0;
    for (int k = 1; k <= chs; ++k)
        tot += eval(k);
    core::Vec1<double> var(chs);
    for (int k = 1; k <= chs; ++k) {
        var(k) = tot != 0.0 ? eval(k) / tot : 0.0;
        pct(k) = var(k) + (k > 1 ? pct(k - 1) : 0.0);
    }
    core::Vec1<double> sc(n);
    for (int k = 1; k <= chs; ++k) {
        scores(k, chs, sc);
        for (int i = 1; i <= chs; ++i)
            stand::cov(core::Span1<const double>(sc), core::Span1<const double>(rgx.column(i), n), n,
                       rga(i, k));
    }

    // The report is made in memory and appended whole: a failed append is cut back.
    if (core::may_write("Journal.prn", true) != 0) {
        core::message("'Journal.prn' - cannot be opened");
        return;
    }
    std::ostringstream out;
    const int first = st.count - chs; // components are series first + k
    // A component of eigenvalue 0 (series that are combinations of the others) has no spread:
    // its scores are rounding noise, and a correlation with them would be a made-up number.
    auto spread = [&](int k) { return eval(k) > stand::kNoSpread * tot; };
    // The names in their columns, components in 8 characters and series in 10: names that would
    // read alike there are told apart.
    std::vector<std::string> pcs, inputs;
    for (int k = 1; k <= chs; ++k)
        pcs.push_back(st.name(first + k));
    for (int i = 1; i <= chs; ++i)
        inputs.push_back(st.name(detdata::chc(i)));
    std::vector<rawfmt::Renamed> renamed = rawfmt::column_names(pcs, 8);
    for (const rawfmt::Renamed& r : rawfmt::column_names(inputs, 10))
        renamed.push_back(r);
    auto pc_name = [&](int k) { return core::pad(pcs[static_cast<std::size_t>(k - 1)], 8); };
    auto input_name = [&](int i) { return core::pad(inputs[static_cast<std::size_t>(i - 1)], 10); };
    auto names = [&](int k0, int k1) {
        std::string s(st.climate ? 12 : 10, ' ');
        for (int k = k0; k <= k1; ++k)
            s += fmt::format(" {}", pc_name(k));
        return s;
    };
    auto row = [&](const char* head, const core::Vec1<double>& v, int k0, int k1) {
        std::string s = head;
        for (int k = k0; k <= k1; ++k)
            s += fmt::format("{:9.3f}", v(k));
        return s;
    };
    out << "\nPRINCIPLE COMPONENT REPORT\n";
    for (int k0 = 1; k0 <= chs; k0 += 10) {
        const int k1 = std::min(k0 + 9, chs);
        out << names(k0, k1) << '\n';
        out << row("EIGEN Val ", eval, k0, k1) << '\n';
        out << row("Variance  ", var, k0, k1) << '\n';
        out << row("CUM % Var ", pct, k0, k1) << '\n';
        out << "\nEIGEN Vectors\n";
        for (int i = 1; i <= chs; ++i) {
            std::string s = input_name(i);
            for (int k = k0; k <= k1; ++k)
                s += fmt::format("{:9.4f}", evec(i, k));
            out << s << '\n';
        }
        out << "\nCORRELATION WITH PCs\n";
        if (st.climate)
            out << names(k0, k1) << '\n';
        for (int i = 1; i <= chs; ++i) {
            std::string s = input_name(i);
            for (int k = k0; k <= k1; ++k)
                s += spread(k) ? fmt::format("{:9.3f}", st.climate ? rga(i, k) : rga(i, k) * rga(i, k))
                               : fmt::format("{:>9}", "-");
            out << s << '\n';
        }
        for (int k = k0; k <= k1; ++k)
            if (!spread(k))
                out << core::rtrim(st.name(first + k))
                    << " has no spread (eigenvalue 0): no series correlates with it\n";
    }
    bool existed = false;
    if (const int err = core::write_whole("Journal.prn", out.str(), true, existed); err == EBUSY) {
        // refused for another save: said by the save
    } else if (err != 0) {
        core::message("'Journal.prn' - write failed");
        core::message(core::kept_text("Journal.prn", existed));
    } else {
        rawfmt::say_renamed("Journal.prn - names that would read alike made unique", renamed);
    }
}

} // namespace chron
