// Converters of raw files with counts of missing inner rings, of a one-ring-per-row spruce table
// and of tables of simulated series.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/plot/convert.h"
#include "figures/plot/table_lines.h"
#include "figures/plot/tables.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace plot {

using namespace detdata;

namespace {

// Mean of the first n widths of series i (n from 1 to yr(i)).
double first_mean(int i, int n) {
    double s = 0;
    for (int k = 0; k < n; ++k)
        s += x(ad(i) + k);
    return s / n;
}

// Reads counts of missing inner rings, one per line in columns 1-w, for series 1 to nc: a count
// that does not read is 0 (with a message); a short file leaves the rest 0. False when the file
// cannot be opened (the error box shown).
bool read_counts(const std::string& name, int w, core::Vec1<int>& counts) {
    counts = core::Vec1<int>(std::max(nc, 1), 0);
    std::ifstream in(name);
    if (!in.is_open()) {
        ios = errno != 0 ? errno : ENOENT;
        stand::io_err("Open ", name);
        return false;
    }
    std::string line;
    for (int i = 1; i <= nc && stand::read_line(in, line); ++i)
        if (!int_at(line, 1, w, counts(i))) {
            counts(i) = 0;
            stand::out_err(name + " line " + std::to_string(i) + " does not read - count 0 taken");
        }
    return true;
}

} // namespace

void nscan() {
    const std::string raw = "work/nscan.raw";
    cnam(1) = core::pad(raw, 60);
    cf = 1;
    nc = 0;
    if (!stand::read_rft(raw))
        return;
    core::Vec1<int> counts(1);
    if (!read_counts("work/n-scan.pth", 3, counts))
        return;
    for (int i = 1; i <= nc; ++i) {
        // A negative count would put the pith after the first ring: taken as none missing.
        const int n = std::max(0, counts(i));
        num(i, 2) = n;
        pth(i) = fy(i) - 1 - n;
        if (n == 0)
            pthr(i) = 0.0;
        else if (yr(i) < n)
            pthr(i) = first_mean(i, yr(i)) * n;
        else
            pthr(i) = first_mean(i, n) * n;
    }
    reading_order();
    stand::write_raw(raw, x);
    stand::write_pith("work/nscan.pth");
}

void read_qel() {
    const std::string raw = "../../raw/bbb/All_P.rwl", counts_name = "../../raw/bbb/pith_all.txt",
                      out_name = "../../raw/bbb/All_P.pth";
    cnam(1) = core::pad(raw, 60);
    cnam(2) = core::pad(counts_name, 60);
    cnam(3) = core::pad(out_name, 60);
    crcsutil::det_default();
    cf = 1;
    idt = 2;
    nc = 0;
    if (!stand::read_rft(raw))
        return;
    // The pith file beside the raw file is this routine's own output: start from the defaults so
    // that a rerun writes the same file.
    for (int i = 1; i <= nc; ++i) {
        pth(i) = fy(i) - 1;
        pthr(i) = 0.1;
    }
    core::Vec1<int> counts(1);
    if (!read_counts(counts_name, 4, counts))
        return;
    std::vector<std::string> lines;
    for (int i = 1; i <= nc; ++i) {
        const int n = counts(i);
        if (n > 0) {
            const int m = std::min(n, yr(i));
            pth(i) = fy(i) - n - 1;
            pthr(i) += n * first_mean(i, m) + 0.1;
        } else {
            pth(i) = fy(i) - 1;
            pthr(i) = 1.0;
        }
        lines.push_back(core::pad(core::cut(nam(i), 10), 10) + core::fmt_i(pth(i), 6) +
                        core::fmt_f(pthr(i) / 10.0, 8, 1) + core::fmt_i(n, 6) + core::fmt_i(fy(i), 6) +
                        core::fmt_i(yr(i), 6) + core::fmt_i(ly(i) - pth(i) + 1, 6));
    }
    lines.push_back(std::string(10, ' ') + "pth yr" + "  offset" + std::string(10, ' ') + "fy    yr   age");
    study::write_lines(out_name, lines);
}

void read_zorlen() {
    const std::string table = "../../PIPE/data/zorlen/spruce.prn";
    constexpr int kMaxRings = 4699;
    Lines f;
    if (!f.open(table))
        return;
    std::string line;
    if (!f.next(line)) {
        ios = -1;
        stand::io_err("Read0 ", table);
        return;
    }
    cf = 1;
    // Rows: code (9-14), year (21-24), value in 0.01 mm (25-32).
    struct Row {
        std::string code;
        int year = 0, value = 0;
        int line = 0;
        bool ok = true;
    };
    // A line of blanks is no row: it is passed over, so it cannot end the table early.
    auto read_row = [&](Row& r) {
        bool got = false;
        while ((got = f.next(line)) && core::trim(line).empty()) {
        }
        if (!got) {
            r.code.clear();
            r.line = 0;
            return;
        }
        r.code = core::rtrim(core::str_field(line, 9, 6));
        r.line = f.line();
        r.ok = int_at(line, 21, 4, r.year) && int_at(line, 25, 8, r.value);
    };
    std::vector<Tree> trees;
    std::vector<std::string> listing;
    int dropped_rings = 0, dropped_trees = 0;
    Row row;
    read_row(row);
    while (!row.code.empty()) {
        Tree t;
        t.name = core::pad(row.code, 6);
        t.fy = row.year + 1;
        t.pthr = row.value / 100.0;
        t.pith = row.year;
        bool good = row.ok;
        int bad_at = row.line;
        Row next;
        for (;;) {
            read_row(next);
            if (next.code != row.code)
                break;
            if (!next.ok && good) {
                good = false;
                bad_at = next.line;
            }
            if (t.n() < kMaxRings)
                t.add(next.value / 100.0);
            else
                ++dropped_rings;
        }
        const int k = static_cast<int>(trees.size()) + 1;
        listing.push_back(core::fmt_i(0, 7) + core::fmt_i(k, 7) + core::fmt_i(t.fy, 7) +
                          core::fmt_i(t.ly(), 7) + core::fmt_i(t.n(), 7) + "  " + core::pad(t.name, 12) +
                          core::fmt_a(next.code.empty() ? std::string() : core::pad(next.code, 6), 12) +
                          core::fmt_f(t.n() >= 2 ? t.v[1] : 0.0, 8, 3));
        if (!good)
            bad_line(table, bad_at);
        else if (t.n() == 0)
            bad_line(table, row.line);
        else if (static_cast<int>(trees.size()) < max_series())
            trees.push_back(std::move(t));
        else
            ++dropped_trees;
        row = next;
    }
    // The table ends at its closing row (a blank tree code); rows after it are named, not lost
    // without a word.
    if (row.line != 0)
        while (f.next(line))
            if (!core::trim(line).empty()) {
                stand::out_err(table + " line " + std::to_string(f.line()) +
                               ": rows after the closing row at line " + std::to_string(row.line) +
                               " not read");
                break;
            }
    if (dropped_rings > 0)
        over_limit(table, "rings", dropped_rings, kMaxRings);
    if (dropped_trees > 0)
        over_limit(table, "trees", dropped_trees, max_series());
    study::write_lines("zzz.prn", listing);
    store_trees(trees);
    stand::write_raw("../../PIPE/data/zorlen/spruce.raw", x);
    stand::write_pith("../../PIPE/data/zorlen/spruce.pth");
}

void readpek() {
    constexpr int kSeries = 20, kRows = 307, kFirst = 1684;
    cnam(8) = core::pad("../../raw/rand/nbsim1.txt", 60);
    cnam(9) = core::pad("../../raw/rand/nbsim2.txt", 60);
    for (int file = 8; file <= 9; ++file) {
        const std::string name = core::rtrim(cnam(file));
        std::ifstream in(name);
        if (!in.is_open()) {
            ios = errno != 0 ? errno : ENOENT;
            stand::io_err("Open ", name);
            continue;
        }
        std::string line;
        if (!stand::read_line(in, line)) {
            stand::io_err("Read ", name);
            continue;
        }
        std::vector<std::string> names(kSeries + 1);
        for (int s = 1; s <= kSeries; ++s)
            names[static_cast<std::size_t>(s)] = core::rtrim(core::str_field(line, 7 * s - 6, 7));
        for (int s = 1; s <= kBankLimit; ++s)
            for (int r = 1; r <= kRows; ++r) {
                crn(r, s) = 0.0;
                num(r, s) = 0;
                okc(r, s) = 1;
            }
        core::Vec1<int> bad(kSeries, 0);   // line of a series' first value that does not read
        int negative = 0, negative_at = 0; // negative values, the first one's line
        for (int r = 1; r <= kRows; ++r) {
            int s = 0;
            if (stand::read_line(in, line)) {
                std::istringstream tokens(line.size() > 5 ? line.substr(5) : std::string());
                for (std::string tok; s < kSeries && tokens >> tok;) {
                    ++s;
                    double v = 0;
                    if (tok == "NA")
                        okc(r, s) = 0;
                    else if (!core::parse_real(tok, v) || !std::isfinite(v)) {
                        if (bad(s) == 0)
                            bad(s) = r + 1;
                    } else if (v < 0.0) {
                        // No width: a missing ring (kept as measured it would be written as a
                        // negative width, which reads back as missing without a word).
                        okc(r, s) = 0;
                        if (negative++ == 0)
                            negative_at = r + 1;
                    } else
                        crn(r, s) = v;
                }
            }
            // A row without a value for the series (a short line or past the end of the file).
            for (int t = s + 1; t <= kSeries; ++t)
                okc(r, t) = 0;
        }
        if (negative > 0)
            stand::out_err(name + " line " + std::to_string(negative_at) + ": " + std::to_string(negative) +
                           " negative values taken as missing rings");
        std::vector<Tree> trees;
        std::string empty; // names of the series without values
        int n_empty = 0;
        for (int s = 1; s <= kSeries; ++s) {
            if (bad(s) != 0) {
                bad_line(name, bad(s));
                continue;
            }
            int r0 = 0, r1 = 0;
            for (int r = 1; r <= kRows; ++r)
                if (okc(r, s) == 1) {
                    r0 = r0 == 0 ? r : r0;
                    r1 = r;
                }
            if (r0 == 0) {
                ++n_empty;
                empty += " " + names[static_cast<std::size_t>(s)];
                continue;
            }
            Tree t;
            t.name = names[static_cast<std::size_t>(s)];
            t.fy = kFirst + r0 - 1;
            for (int r = r0; r <= r1; ++r)
                t.add(okc(r, s) == 1 ? crn(r, s) : 0.0, okc(r, s) == 1);
            trees.push_back(std::move(t));
        }
        if (n_empty > 0)
            stand::out_err(name + ": " + std::to_string(n_empty) +
                           " series without values left out:" + empty);
        store_trees(trees);
        stand::write_raw(new_ext(name, 3, "raw"), x);
    }
}

} // namespace plot
