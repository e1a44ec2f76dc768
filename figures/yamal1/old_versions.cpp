#include "figures/yamal1/old_versions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/index_file.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr const char* kOldVersionsSet = "Yamal";
constexpr const char* kOldYam = "../../raw/yam/supp/Old_Yam.crn";
constexpr int kYamVersions = 5, kPolVersions = 7;
// pol_old's common axis of the sample depths: row r is the year kDepthBase + r.
constexpr int kDepthBase = 777;
constexpr int kPolBars = 1229; // years 778-2006
constexpr int kYamBars = 1997; // years 1-1997

const char* const kYamLabels[kYamVersions] = {"a) TRW 2002", "b) TRW 2000", "c) TRW 2008", "d) TRW 2009",
                                              "e) TRW 2013"};

// A Polar Urals version: its label, the file its values come from and, for the column files,
// the header lines, value columns, implied decimals and years, and the raw file of its sample
// depths (none: a depth of 1 in each year).
struct PolVersion {
    const char* label;
    const char* path;
    int skip, col, width, decimals, first, last;
    const char* raw;
};
const PolVersion kPol[kPolVersions] = {
    {"a) Recon 1989", "../../raw/yam/supp/harbelmoss.dat", 1, 6, 8, 3, 961, 1969, nullptr},
    {"b) Recon 1995", "../../raw/yam/supp/polerecon123.dat", 1, 6, 8, 2, 914, 1990,
     "../../raw/polar/poula/pou_lam.mxd"},
    {"c) TRW 1996", "../../raw/yam/supp/polartrw.norm", 0, 22, 8, 2, 914, 1990,
     "../../raw/polar/poula/pou_lam.raw"},
    {"d) MXD 1996", "../../raw/yam/supp/polarmxd.norm", 0, 22, 8, 2, 914, 1990,
     "../../raw/polar/poula/pou_lam.mxd"},
    {"e) TRW 2002", "../../raw/yam/supp/PolarMav2002.crn", 0, 0, 0, 0, 0, 0, nullptr},
    {"f) TRW 2013", "../../raw/yam/supp/PolarTRW2013.crn", 0, 0, 0, 0, 0, 0, nullptr},
    {"g) MXD 2013", "../../raw/yam/supp/PolarMXD2013.crn", 0, 0, 0, 0, 0, 0, nullptr},
};

// Every row's sample depth of the bank's slots 1..kBankLimit to 0.
void clear_depths() {
    for (int s = 1; s <= kBankLimit; ++s)
        for (int r = 1; r <= kYearCap; ++r)
            num(r, s) = 0;
}

// Slot s := values from the year `first`, every row present; the depths stay.
void put_values(int s, int first, const core::Vec1<double>& v) {
    const int n = std::min(v.size(), kYearCap);
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = r <= n ? v(r) : 0.0;
        okc(r, s) = r <= n ? 1 : 0;
    }
    cfy(s) = first;
    cyr(s) = n;
    cly(s) = first + n - 1;
}

// Appends the chronologies of a Tucson chronology file after slot `after`; false, after a message
// naming the file, when it does not hold exactly `expected` of them.
bool read_chrons(const char* path, int after, int expected) {
    icf = after;
    crcsutil::read_index(path);
    const int got = icf - after;
    if (got == expected)
        return true;
    if (std::filesystem::exists(path)) // a missing file the reader has named
        stand::out_err(std::string(path) + " holds " + std::to_string(got) +
                       (got == 1 ? " chronology, not " : " chronologies, not ") + std::to_string(expected));
    return false;
}

// Z-scores slot k over lo..hi and smooths it at `years` into slot `spline` (values and flags
// only); false after the message of a version without two years or spread in lo..hi.
bool normalise(int k, int lo, int hi, int spline, int years, const std::string& name) {
    if (!study::zscore_slot_or_clear(k, lo, hi, name))
        return false;
    study::smooth_slot(k, spline, years);
    for (int r = 1; r <= kYearCap; ++r)
        num(r, spline) = 0;
    return true;
}

// Moves the depths of slot k, rows 1..rows standing for the years from `first`, onto the common
// axis (row r = year kDepthBase + r); years before that axis's first are left out.
void move_depths(int k, int first, int rows) {
    rows = std::clamp(rows, 0, kYearCap);
    core::Vec1<int> d(rows);
    for (int r = 1; r <= rows; ++r)
        d(r) = num(r, k);
    for (int r = 1; r <= kYearCap; ++r) {
        const long src = static_cast<long>(kDepthBase) + r - first + 1;
        num(r, k) = src >= 1 && src <= rows ? d(static_cast<int>(src)) : 0;
    }
}

// Mean of the present rows of slot k; 0 without any.
double present_mean(int k) {
    double s = 0.0;
    int n = 0;
    for (int r = 1; r <= std::min(cyr(k), kYearCap); ++r)
        if (okc(r, k) == 1) {
            s += crn(r, k);
            ++n;
        }
    return n > 0 ? s / n : 0.0;
}

void old_versions_box(int top, int bottom) {
    grl = 200;
    grr = 2000;
    grt = top;
    grb = bottom;
}

// Rows lo..hi of slot s against its years, in the colour and line width given.
void old_versions_slot_line(int s, int lo, int hi, int colour, int width) {
    gfx::setclr(colour);
    gfx::linwid(width);
    study::rows_line(cfy(s), lo, hi, study::slot_values(s), study::slot_flags(s));
}

// One version panel after its depth profile: frame, grid, the z-scores of slot k and its spline
// over the rows lo..hi, the label cnam(30 + p) inside the frame's top left, or right of the panel
// (`beside`).
void version_panel(int k, int spline, int p, int first, int last, double ylow, double yhigh, int lo, int hi,
                   bool beside) {
    crcsutil::zibbox(first, last, ylow, yhigh);
    study::panel_grid(1);
    if (lo <= hi) {
        old_versions_slot_line(k, lo, hi, 12, 1);
        old_versions_slot_line(spline, lo, hi, 15, 4);
    }
    gfx::setclr(15);
    gfx::messag(core::rtrim(cnam(30 + p)), beside ? grr + 120 : grl + 30, grt + 30);
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace

bool read_version(std::string_view path, int skip, int col, int width, int decimals, int count,
                  core::Vec1<double>& values) {
    const std::string file(path);
    std::ifstream in;
    if (!stand::read_open(in, file))
        return false;
    core::Vec1<double> got(count);
    std::string line;
    for (int i = 1; i <= skip + count; ++i) {
        if (!stand::read_line(in, line)) {
            if (ios > 0)
                stand::io_err("Read", file);
            else
                stand::out_err("Version file " + file + " ends before line " + std::to_string(i));
            return false;
        }
        if (i <= skip)
            continue;
        double v = 0.0;
        if (!core::try_real_field(line, col, width, v, decimals) || !std::isfinite(v)) {
            stand::out_err("Version file " + file + " line " + std::to_string(i) + " does not read");
            return false;
        }
        got(i - skip) = v;
    }
    values = got;
    return true;
}

void yam_old() {
    data.old_ended = true;
    clear_depths();
    if (!read_chrons(kOldYam, 0, kYamVersions)) {
        study::data_missing(kOldVersionsSet);
        return;
    }
    for (int k = 1; k <= kYamVersions; ++k)
        study::set_path(30 + k, kYamLabels[k - 1]);
    for (int k = 1; k <= kYamVersions; ++k)
        if (!normalise(k, 1, 1996, k + kYamVersions, 50,
                       std::string(kOldYam) + " chronology " + std::to_string(k))) {
            study::data_missing(kOldVersionsSet);
            return;
        }
    data.old_ended = false;
}

void pol_old() {
    data.old_ended = true;
    clear_depths();
    for (int k = 1; k <= kPolVersions; ++k)
        study::set_path(30 + k, kPol[k - 1].label);
    // Where each slot's depth rows start and how many there are.
    int depth_first[kPolVersions + 1] = {}, depth_rows[kPolVersions + 1] = {};
    for (int k = 1; k <= kPolVersions; ++k) {
        const PolVersion& v = kPol[k - 1];
        if (k >= 5) {
            if (!read_chrons(v.path, k - 1, 1)) {
                study::data_missing(kOldVersionsSet);
                return;
            }
            depth_first[k] = cfy(k);
            depth_rows[k] = cyr(k);
            continue;
        }
        if (v.raw != nullptr) {
            if (!study::read_group(kOldVersionsSet, {v.raw}))
                return;
            cf = k;
            stand::det_crnfy();
            depth_first[k] = xfy;
            depth_rows[k] = xyr;
        }
        core::Vec1<double> values;
        if (!read_version(v.path, v.skip, v.col, v.width, v.decimals, v.last - v.first + 1, values)) {
            study::data_missing(kOldVersionsSet);
            return;
        }
        put_values(k, v.first, values);
        if (v.raw == nullptr) {
            for (int r = 1; r <= cyr(k); ++r)
                num(r, k) = 1;
            depth_first[k] = v.first;
            depth_rows[k] = cyr(k);
        }
        study::set_label(k, v.label);
    }
    for (int k = 1; k <= kPolVersions; ++k) {
        if (!normalise(k, 961, 1969, k + 8, 25, kPol[k - 1].path)) {
            study::data_missing(kOldVersionsSet);
            return;
        }
        move_depths(k, depth_first[k], depth_rows[k]);
    }
    std::vector<std::string> lines;
    for (int k = 1; k <= kPolVersions; ++k)
        lines.push_back(core::fmt_i(cfy(k), 7) + core::fmt_i(cly(k), 7) + core::fmt_i(cyr(k), 7) +
                        core::fmt_f(present_mean(k), 10, 3) + "  " + core::pad(core::cut(wnam(k), 20), 20));
    study::write_lines("zzz.prn", lines);
    data.old_ended = false;
}

void yam_oldd() {
    if (data.old_ended)
        return;
    const int tops[kYamVersions] = {140, 470, 800, 1130, 1460};
    gfx::linwid(1);
    gfx::name("z-scores", "Y");
    for (int k = 1; k <= kYamVersions; ++k) {
        old_versions_box(tops[k - 1], tops[k - 1] + 320);
        gfx::labels(k == kYamVersions ? "FLOAT" : "NONE", "X");
        gfx::name(k == kYamVersions ? "Calendar Year" : "", "X");
        // The depths of the years 1-1997, none where the slot has no row.
        core::Vec1<int> c(kYamBars);
        for (int i = 1; i <= kYamBars; ++i) {
            const long r = static_cast<long>(i) - cfy(k) + 1;
            c(i) = r >= 1 && r <= std::min(cyr(k), kYearCap) ? num(static_cast<int>(r), k) : 0;
        }
        stand::plot_treesq(kYamBars, core::Span1<const int>(c.data(), kYamBars), 159);
        int lo = 1, hi = 0;
        study::rows_in(cfy(k), std::min(cyr(k), kYearCap), 1, cly(k), lo, hi);
        version_panel(k, k + kYamVersions, k, 0, 2008, -2.6, 4.6, lo, hi, false);
    }
}

void pol_oldd() {
    if (data.old_ended)
        return;
    gfx::linwid(1);
    gfx::ticks(0, "Y");
    gfx::name("z-score", "Y");
    for (int k = 1; k <= kPolVersions; ++k) {
        old_versions_box(100 + 260 * (k - 1), 350 + 260 * (k - 1));
        gfx::labels(k == kPolVersions ? "FLOAT" : "NONE", "X");
        gfx::name(k == kPolVersions ? "Calendar Year" : "", "X");
        stand::plot_treesq(kPolBars, core::Span1<const int>(num.column(k), kPolBars), 99);
        // The versions fill the fixed range from their first years: each title stands right of
        // its panel, beside the sample-count scale.
        version_panel(k, k + 8, k, 778, 2006, -2.7, 2.5, 1, std::min(cyr(k), kYearCap), true);
    }
    gfx::ticks(5, "Y");
}

} // namespace yamal1
