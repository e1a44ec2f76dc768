// Readers of outside tables that hold many sites: multi-site decadal tables split by site code,
// per-site ring tables of widths and densities named in a site list, and per-site chronology
// tables gathered into one chronology file.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <numeric>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/plot/convert.h"
#include "figures/plot/table_lines.h"
#include "figures/plot/tables.h"
#include "series/crn_write.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"

namespace plot {

using namespace detdata;

namespace {

constexpr int kMaxRows = 4700, kSiteSeries = 1000, kFirstYear = 10, kLastYear = 9999;

// A series of a multi-site decadal table with the fields of its header.
struct Decadal {
    Tree t;
    std::string site, line; // site code (48-55); the header line
};

// Reads the next series of a multi-site decadal table: header, then decade lines (10X,10(I4,3X))
// from its first year's decade to its last year's. False at the end of the table. A series that
// does not read, or lies outside years 10 to 9999, comes back with no rings (its message shown).
bool next_decadal(Lines& f, Decadal& d) {
    std::string head;
    // Blank lines between series are passed over (read as a header they would take the next
    // series' lines out of step).
    do {
        if (!f.next(head))
            return false;
    } while (core::trim(head).empty());
    d = Decadal{};
    d.line = head;
    d.site = core::rtrim(core::str_field(head, 48, 8));
    d.t.name = core::rtrim(core::str_field(head, 1, 6));
    const int at = f.line();
    int first = 0, last = 0;
    if (!int_at(head, 7, 4, first) || !int_at(head, 11, 4, last) || last < first) {
        bad_line(f.name(), at);
        return true;
    }
    const bool inside = first >= kFirstYear && last <= kLastYear;
    d.t.fy = first;
    bool ok = true;
    std::string line;
    for (int dec = first - first % 10; dec <= last; dec += 10) {
        if (!f.next(line)) {
            bad_line(f.name(), f.line() + 1);
            d.t.v.clear();
            return true;
        }
        for (int k = 0; k < 10; ++k) {
            const int y = dec + k;
            if (y < first || y > last)
                continue;
            double v = 0;
            if (!real_at(line, 11 + 7 * k, 4, v) && ok) {
                bad_line(f);
                ok = false;
            }
            d.t.add(v / 100.0);
        }
    }
    if (!inside) {
        stand::out_err(f.name() + " line " + std::to_string(at) +
                       ": years outside 10 to 9999 - series left out");
        ok = false;
    }
    if (!ok)
        d.t.v.clear();
    return true;
}

// Runs `site_done` for each site of a multi-site decadal table with the site's series in the store
// (bank slot 1's years the site's span) and the last header of the site; `series(d)` first sees
// each series read.
template <class Series, class Done> void each_site(const std::string& table, Series series, Done site_done) {
    Lines f;
    if (!f.open(table))
        return;
    std::vector<Tree> trees;
    std::string site, last_head;
    int extra = 0;
    auto finish = [&] {
        if (trees.empty() || !bare_name(site, table))
            return;
        store_trees(trees);
        cfy(1) = fy(1);
        cly(1) = ly(1);
        for (int i = 1; i <= nc; ++i) {
            cfy(1) = std::min(cfy(1), fy(i));
            cly(1) = std::max(cly(1), ly(i));
        }
        cyr(1) = cly(1) - cfy(1) + 1;
        site_done(site, last_head);
    };
    Decadal d;
    bool started = false;
    while (next_decadal(f, d)) {
        if (started && d.site != site) {
            finish();
            trees.clear();
        }
        started = true;
        site = d.site;
        if (d.t.n() == 0)
            continue;
        last_head = d.line;
        series(d);
        if (static_cast<int>(trees.size()) >= kSiteSeries) {
            ++extra;
            continue;
        }
        trees.push_back(std::move(d.t));
    }
    if (started)
        finish();
    if (extra > 0)
        over_limit(table, "series of a site", extra, kSiteSeries);
}

} // namespace

void multimxd() {
    const std::string dir = "../../treerings/ivrels/";
    each_site(
        dir + "tree.mxd", [](Decadal&) {},
        [&](const std::string& site, const std::string&) { stand::write_raw(dir + site + ".mxd", x); });
}

void multicrns() {
    const std::string dir = "../../treerings/ivrels/", table = dir + "tree.rg";
    std::vector<std::string> list;
    // Pith: p (columns 29-32, at least 1) years before the first ring, at the sum of the first p
    // widths (all of them when p exceeds the ring count), at least 1.0 mm.
    auto pith = [](Decadal& d) {
        const int p = std::max(1, core::int_field(d.line, 29, 4));
        const double s = std::accumulate(d.t.v.begin(), d.t.v.begin() + std::min(p, d.t.n()), 0.0);
        d.t.pith = d.t.fy - p;
        d.t.pthr = std::max(1.0, s);
    };
    each_site(table, pith, [&](const std::string& site, const std::string& head) {
        const std::string raw = dir + site + ".raw";
        list.push_back(core::pad(raw, 40) + core::pad(core::str_field(head, 56, 20), 20) +
                       core::fmt_i(core::int_field(head, 44, 4), 5) +
                       core::fmt_i(core::int_field(head, 33, 5), 6) +
                       core::fmt_i(core::int_field(head, 38, 6), 7) + core::fmt_i(cfy(1), 6) +
                       core::fmt_i(cly(1), 6) + "  " + core::str_field(head, 25, 4));
        stand::write_raw(raw, x);
        stand::write_pith(dir + site + ".pth");
    });
    if (std::filesystem::exists(table))
        study::write_lines(dir + "sites.fil", list);
}

namespace {

// A series of a per-site ring table: its name, first year, pith offset in years and per ring the
// values of its columns (file units; column c of the table's columns at c).
struct RingSeries {
    std::string name;
    int fy = 0, p = 0;
    std::vector<core::Vec1<double>> rows;
};

// Reads the series of a site file: a header row (name 1-8, first year 13-16, values, pith offset
// 81-84), then one row per further ring (year 13-16, values) up to a row of year 9999. The values
// are 4-column fields at `cols`.
std::vector<RingSeries> read_ring_site(Lines& f, std::initializer_list<int> cols) {
    std::vector<RingSeries> out;
    std::string line;
    int extra_rows = 0, extra_series = 0;
    auto values = [&](core::Vec1<double>& row) {
        row = core::Vec1<double>(static_cast<int>(cols.size()), 0.0);
        int c = 0;
        for (int col : cols)
            if (!real_at(line, col, 4, row(++c)))
                return false;
        return true;
    };
    while (f.next(line)) {
        RingSeries s;
        const int head = f.line();
        s.name = core::rtrim(core::str_field(line, 1, 8));
        core::Vec1<double> row;
        bool ok = int_at(line, 13, 4, s.fy) && int_at(line, 81, 4, s.p) && values(row);
        int bad = ok ? 0 : head;
        s.rows.push_back(row);
        bool closed = false;
        while (f.next(line)) {
            int year = 0;
            if (!int_at(line, 13, 4, year)) {
                bad = bad == 0 ? f.line() : bad;
                continue;
            }
            if (year == 9999) {
                closed = true;
                break;
            }
            if (!values(row))
                bad = bad == 0 ? f.line() : bad;
            if (static_cast<int>(s.rows.size()) < kMaxRows)
                s.rows.push_back(row);
            else
                ++extra_rows;
        }
        if (!closed) {
            bad_line(f.name(), f.line() + 1);
            break;
        }
        if (bad != 0) {
            bad_line(f.name(), bad);
            continue;
        }
        const int last = s.fy + static_cast<int>(s.rows.size()) - 1;
        if (s.fy < kFirstYear || last > kLastYear) {
            stand::out_err(f.name() + " line " + std::to_string(head) +
                           ": years outside 10 to 9999 - series left out");
            continue;
        }
        if (static_cast<int>(out.size()) >= max_series()) {
            ++extra_series;
            continue;
        }
        out.push_back(std::move(s));
    }
    if (extra_rows > 0)
        over_limit(f.name(), "ring rows", extra_rows, kMaxRows);
    if (extra_series > 0)
        over_limit(f.name(), "series", extra_series, max_series());
    return out;
}

// The site files named in a list (A50 a line, up to 5000), existing ones only.
std::vector<std::string> site_files(const std::string& list_name) {
    std::vector<std::string> files;
    Lines list;
    if (!list.open(list_name))
        return files;
    std::string line;
    while (static_cast<int>(files.size()) < 5000 && list.next(line)) {
        const std::string name = core::rtrim(core::str_field(line, 1, 50));
        if (!name.empty())
            files.push_back(name);
    }
    return files;
}

// Pith of a ring-table series: p years before the first ring, at the sum of the first p widths
// (all rings when p exceeds them; file units / 100 = mm). An offset of 0 or less puts the pith in
// the year before the first ring at distance 0: a pith in the first ring's own year is refused by
// the pith reader.
void ring_pith(const RingSeries& s, int width_col, Tree& t) {
    const int p = std::max(0, s.p);
    double sum = 0;
    int k = 0;
    for (const core::Vec1<double>& r : s.rows)
        if (++k <= p)
            sum += std::max(0.0, r(width_col));
    t.pith = s.fy - std::max(1, p);
    t.pthr = sum / 100.0;
}

} // namespace

void meanden() {
    for (const std::string& file : site_files("../../treerings/wsl/sitesh.fil")) {
        Lines f;
        if (!f.open_quiet(file))
            continue;
        // Earlywood width, latewood width, ring width (0.01 mm), earlywood and latewood density.
        const std::vector<RingSeries> site = read_ring_site(f, {37, 45, 53, 61, 69});
        if (site.empty() || !(site.front().rows.front()(4) > 0))
            continue;
        std::vector<Tree> trees;
        for (const RingSeries& s : site) {
            Tree t;
            t.name = s.name;
            t.fy = s.fy;
            for (const auto& r : s.rows) {
                // A ring of width 0 or less has no mean density.
                const bool ok = r(3) > 0;
                t.add(ok ? 0.001 * (r(1) * r(4) + r(2) * r(5)) / r(3) : 0.0, ok);
            }
            ring_pith(s, 3, t);
            trees.push_back(std::move(t));
        }
        store_trees(trees);
        for (int p = 1; p < ad(nc + 1); ++p)
            ax(p) = x(p);
        stand::write_raw(new_ext(file, 4, ".mnd"), ax);
        stand::write_pith(new_ext(file, 4, ".ptt"));
    }
}

void ulvoher() {
    for (const std::string& file : site_files("SitesH.fil")) {
        Lines f;
        if (!f.open_quiet(file))
            continue;
        // Maximum density, ring width (0.01 mm).
        const std::vector<RingSeries> site = read_ring_site(f, {29, 53});
        if (site.empty())
            continue;
        std::vector<Tree> trees;
        for (const RingSeries& s : site) {
            Tree t;
            t.name = s.name;
            t.fy = s.fy;
            for (const auto& r : s.rows)
                t.add(r(2) / 100.0, r(2) >= 0);
            ring_pith(s, 2, t);
            trees.push_back(std::move(t));
        }
        store_trees(trees);
        std::size_t i = 0;
        for (const RingSeries& s : site) {
            ++i;
            int p = ad(static_cast<int>(i));
            for (const auto& r : s.rows)
                ax(p++) = r(1) / 100.0;
            if (static_cast<int>(i) == nc)
                break;
        }
        stand::write_raw(new_ext(file, 4, ".raw"), x);
        stand::write_raw(new_ext(file, 4, ".mxd"), ax);
        stand::write_pith(new_ext(file, 4, ".pth"));
    }
}

void ulvohug() {
    constexpr int kSites = 37;
    for (int s = 1; s <= kBankLimit; ++s)
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
            okc(r, s) = 0;
        }
    Lines list;
    if (!list.open("SitesHug.fil"))
        return;
    std::string line;
    int first_site = 0; // slot of the first site read
    for (int k = 1; k <= kSites; ++k) {
        wnam(k) = core::pad("", 20);
        cfy(k) = 0, cly(k) = -1, cyr(k) = 0;
    }
    for (int k = 1; k <= kSites && list.next(line); ++k) {
        const std::string file = core::rtrim(core::str_field(line, 1, 50));
        Lines f;
        if (!f.open_quiet(file)) {
            stand::out_err("File not found - " + file);
            continue;
        }
        bool ok = f.next(line);
        const std::string code = core::str_field(line, 1, 5);
        int first = 0, n = 0, extra = 0, bad = 0;
        ok = ok && int_at(line, 13, 4, first);
        bad = ok ? 0 : f.line();
        for (bool row = ok; row; row = f.next(line)) {
            int year = 0, dn = 0, wn = 0;
            double dv = 0, wv = 0;
            if (!int_at(line, 13, 4, year) || !int_at(line, 25, 4, dn) || !real_at(line, 29, 4, dv) ||
                !int_at(line, 49, 4, wn) || !real_at(line, 53, 4, wv)) {
                bad = bad == 0 ? f.line() : bad;
                continue;
            }
            if (year == 9999)
                break;
            if (n >= kMaxRows) {
                ++extra;
                continue;
            }
            ++n;
            crn(n, k) = wv / 1000.0, num(n, k) = wn, okc(n, k) = wn > 0;
            crn(n, k + kSites) = dv / 1000.0, num(n, k + kSites) = dn, okc(n, k + kSites) = dn > 0;
        }
        if (extra > 0)
            over_limit(file, "rows", extra, kMaxRows);
        if (bad != 0 || n == 0) {
            bad_line(file, bad != 0 ? bad : 1);
            for (int r = 1; r <= n; ++r)
                crn(r, k) = crn(r, k + kSites) = 0.0, num(r, k) = num(r, k + kSites) = 0,
                       okc(r, k) = okc(r, k + kSites) = 0;
            continue;
        }
        wnam(k) = core::pad(code, 20);
        cfy(k) = first, cyr(k) = n, cly(k) = first + n - 1;
        first_site = first_site == 0 ? k : first_site;
    }
    if (first_site == 0)
        return; // no site: nothing to write
    // A slot without a site: blank name, the first site's years, every year missing.
    for (int k = 1; k <= kSites; ++k) {
        if (cyr(k) == 0)
            cfy(k) = cfy(first_site), cly(k) = cly(first_site), cyr(k) = cyr(first_site);
        wnam(k + kSites) = wnam(k);
        cfy(k + kSites) = cfy(k), cly(k + kSites) = cly(k), cyr(k + kSites) = cyr(k);
    }
    icf = 2 * kSites;
    const int keep_append = append;
    for (int s = 1; s <= 2 * kSites; ++s) {
        cnam(s) = core::pad(core::rtrim(wnam(s)) + (s <= kSites ? ".raw HUG" : ".mxd HUG"), 60);
        cf = s;
        append = s == 1 ? 0 : 1;
        stand::write_index("HUGcrns.crn");
    }
    append = keep_append;
    cf = 2 * kSites + 1;
}

} // namespace plot
