/*
 * Turns twelve input series into smoothed z-score curves held in numbered slots, then tabulates
 * and draws them. vantle4 fills the slots in a fixed order: eight raw files are read and detrended
 * one by one, the older index file is appended behind them, and read_fit loads three more. Once
 * these are loaded and scaled it sets history_ready and copies the slots to work columns aligned
 * on common years. vantle4d computes no series of its own, so it needs a vantle4 run that got that
 * far.
 */
#include "figures/tornetrask/history.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/index_file.h"

namespace vantle {

namespace {

using namespace detdata;

bool& history_ready = data.history_ready;

constexpr const char* kTable = "Fig4.col";
constexpr const char* kOld = "../../raw/torn/tornold.crn";

struct Source {
    const char* path;
    const char* label;
    int curves;
};
// An entry's place is its slot: entry 0 fills slot 1 and label 21. vantle4d draws slots 1-2, 3-4,
// 5-6 and 7-8 as pairs, so G08trw.raw is listed twice to partner two different MXD files, and the
// two-curve entries must stay last because panel 6 is captioned Two RCS.
const std::array<Source, 8> kRaw = {{
    {"../../raw/bodgepith.raw", "TRW Dovrel (2011)", 1},
    {"../../raw/torn/S88.mxd", "S88 MXD", 1},
    {"../../raw/torn/G08trw.raw", "G08trw TRW", 1},
    {"../../raw/torn/S88G08.mxd", "S88G08 MXD", 1},
    {"../../raw/torn/G08trw.raw", "G08trw TRW", 1},
    {"../../raw/torn/S88G08A.mxd", "S88G08A MXD", 1},
    {"../../raw/torn/alltrw.raw", "Alltrw TRW", 2},
    {"../../raw/torn/S88G1112A.mxd", "S88G1112A MXD", 2},
}};

struct Fit {
    const char* path;
    int slot, first, last;
    double scale;
    const char* title;
};
const std::array<Fit, 3> kFits = {{
    {"../../raw/torn/supp/ttrwfit.dat", 12, 402, 1980, 1000.0, "1992 TRW"},
    {"../../raw/torn/supp/tmxdfit.dat", 13, 441, 1980, 100.0, "1992 MXD"},
    {"../../raw/torn/supp/tbodfit.dat", 14, 441, 1980, 100.0, "1992 Adj BOD"},
}};

// Integer division truncates toward zero, so negative years need their own branch: 402 gives 400,
// and -1 gives -10 rather than 0.
int floor10(int y) { return y >= 0 ? y / 10 * 10 : -((-y + 9) / 10 * 10); }

// Z-scores of slot s over the years 500-1500 it has, then its 100-year spline over its span
// (the years without a value stay out of both). With fewer than two such years (or no spread)
// the slot is emptied after a message.
void scale_and_smooth(int s, const std::string& title) {
    if (!study::zscore_slot_or_clear(s, 500, 1500, title))
        return;
    const int n = std::min(cyr(s), kYearCap);
    stand::spline_miss(n, study::slot_values(s), 100, study::slot_values(s), study::slot_flags(s));
}

// Slot s as a curve over its years from..to that hold a value, in line width 4 and `colour`.
void draw_slot(int s, int colour, int from, int to) {
    gfx::setclr(colour);
    gfx::linwid(4);
    int a = 0, e = 0;
    if (study::rows_in(cfy(s), cyr(s), from, to, a, e))
        study::rows_line(cfy(s), a, e, study::slot_values(s), study::slot_flags(s));
    gfx::linwid(1);
}

} // namespace

// The file is parsed completely into a local buffer before the slot is touched, which is how a bad
// line near the end still leaves the slot as it was.
bool read_fit(std::string_view path, int slot, int first, int last, double scale) {
    const std::string file(path);
    std::ifstream in;
    if (!stand::read_open(in, file))
        return false;
    // Whole decades are read: years 402 to 1980 give d0 = 400 and (1980 - 400) / 10 + 1 = 159
    // lines.
    const int d0 = floor10(first), lines = (floor10(last) - d0) / 10 + 1;
    // The calendar year is the row index in num, and whole decades are stored there, so for a last
    // year of 1980 it is 1989 that must fit. A first year of 1 to 9 is refused, as its decade
    // starts at 0.
    if (d0 < 1 || floor10(last) + 9 > kYearCap) {
        stand::out_err("Fit file " + file + ": years out of range");
        return false;
    }
    std::string line;
    int lineno = 1;
    if (!stand::read_line(in, line)) {
        stand::out_err("Fit file " + file + " ends before line 1");
        return false;
    }
    core::Vec1<int> got(10 * lines);
    int count = 0;
    for (int i = 0; i < lines; ++i) {
        ++lineno;
        if (!stand::read_line(in, line)) {
            stand::out_err("Fit file " + file + " ends before line " + std::to_string(lineno));
            return false;
        }
        for (int j = 0; j < 10; ++j) {
            int v = 0;
            if (!core::try_int_field(line, 11 + 7 * j, 4, v)) {
                stand::out_err("Fit file " + file + " line " + std::to_string(lineno) + " does not read");
                return false;
            }
            got(++count) = v;
        }
    }
    for (int j = 1; j <= count; ++j)
        num(d0 + j - 1, slot) = got(j);
    cfy(slot) = first;
    cly(slot) = last;
    cyr(slot) = last - first + 1;
    for (int r = 1; r <= cyr(slot); ++r) {
        // With first = 402, row 1 takes num(402, slot), the third integer of the first data line.
        // A blank field arrives here as 0 and is marked present, so it counts as a value and not
        // as a gap.
        crn(r, slot) = num(first + r - 1, slot) / scale;
        okc(r, slot) = 1;
    }
    return true;
}

void vantle4() {
    history_ready = false;
    for (int k = 1; k <= 8; ++k) {
        study::set_path(k, kRaw[static_cast<std::size_t>(k - 1)].path);
        study::set_label(20 + k, kRaw[static_cast<std::size_t>(k - 1)].label);
    }
    for (const Fit& f : kFits)
        study::set_path(f.slot - 3, f.path);
    for (int k = 1; k <= 8; ++k) {
        const Source& s = kRaw[static_cast<std::size_t>(k - 1)];
        study::rcs_options(s.curves, true);
        if (!study::read_group({s.path}))
            return;
        cf = k;
        stand::detrend();
        scale_and_smooth(k, core::rtrim(wnam(20 + k)));
    }

    // Chronologies are added after slot icf, so setting it to 8 puts the file's first three in
    // slots 9 to 11 without overwriting the eight made above.
    icf = 8;
    crcsutil::read_index(kOld);
    if (icf < 11) {
        if (std::filesystem::exists(kOld))
            stand::out_err(std::string(kOld) + " holds fewer than three chronologies");
        study::data_missing();
        return;
    }
    for (const Fit& f : kFits)
        if (!read_fit(f.path, f.slot, f.first, f.last, f.scale)) {
            study::data_missing();
            return;
        }
    // Slots 9 and 10 are left unscaled, since neither the table nor the panels use them.
    scale_and_smooth(11, "Vantle 2002 TRW");
    for (const Fit& f : kFits)
        scale_and_smooth(f.slot, f.title);
    history_ready = true;

    // Work columns: years F..2010, F the latest first year of slots 1 to 8.
    int first = cfy(1);
    for (int k = 2; k <= 8; ++k)
        first = std::max(first, cfy(k));
    // A latest start of 1000 gives 1011 rows; one after 2010 gives none, and the table then holds
    // only its titles.
    const int rows = std::clamp(2011 - first, 0, kYearCap);
    for (int c = 1; c <= 12; ++c) {
        const int s = c <= 8 ? c : c + 2, w = 20 + c;
        for (int r = 1; r <= rows; ++r) {
            // t is the row of the same calendar year in slot s: year 1000 in a slot starting in
            // 402 is row 599. The range test comes before okc is read, and a year without a value
            // becomes 0.0.
            const int t = first + r - 1 - cfy(s) + 1;
            crn(r, w) = t >= 1 && t <= cyr(s) && okc(t, s) == 1 ? crn(t, s) : 0.0;
        }
    }

    std::vector<std::string> lines;
    auto put = [&](std::string line) { lines.push_back(std::move(line)); };
    for (int k = 21; k <= 28; ++k)
        put(core::pad(wnam(k), 20));
    put("Vantle 2002 TRW");
    for (const Fit& f : kFits)
        put(core::fmt_a(f.title, 14));
    for (int r = 1; r <= rows; ++r) {
        std::string line = core::fmt_i(first + r - 1, 6);
        for (int w = 21; w <= 32; ++w)
            line += core::fmt_f(crn(r, w), 8, 3);
        put(line);
    }
    study::write_lines(kTable, lines);
}

void vantle4d() {
    if (!history_ready)
        return;
    struct Curve {
        int slot, colour;
    };
    // Ticks are switched off for the whole stack and set to 10 and 5 after the last panel.
    gfx::ticks(0, "Y");
    gfx::ticks(0, "X");
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    grl = 200;
    grr = 2400;
    for (int p = 1; p <= 6; ++p) {
        grt = 150 + 300 * (p - 1);
        grb = 440 + 300 * (p - 1);
        if (p == 6) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        gfx::name(std::string(1, static_cast<char>('a' + p - 1)) + ") z-score", "Y");
        crcsutil::zibbox(500, 2010, -1.8, 2.5);
        study::panel_grid(4);
        if (p == 1) {
            const Curve c[3] = {{12, 9}, {13, 2}, {14, 12}};
            const char* legend[3] = {"Dovrel (1992) TRW", "Dovrel (1992) MXD", "Dovrel (1992) Adjusted MXD"};
            for (int i = 0; i < 3; ++i) {
                draw_slot(c[i].slot, c[i].colour, 500, 2010);
                gfx::messag(legend[i], grl + 100 + 700 * i, grt + 40);
            }
        } else if (p == 2) {
            draw_slot(11, 9, 500, 2010);
            gfx::messag("TRW Vantle (2002)", grl + 500, grt + 50);
        } else {
            const int s = 2 * (p - 3) + 1;
            draw_slot(s, 9, 500, 2010);
            gfx::messag(core::pad(wnam(20 + s), 20), grl + 500, grt + 50);
            draw_slot(s + 1, 12, 500, 2010);
            gfx::messag(core::pad(wnam(21 + s), 20), grl + 1000, grt + 50);
        }
        gfx::setclr(15);
        gfx::linwid(1);
        if (p >= 3)
            gfx::messag(p == 6 ? "Two RCS" : "One RCS", grl + 50, grt + 50);
        gfx::endgrf();
    }
    gfx::ticks(10, "X");
    gfx::ticks(5, "Y");
}

} // namespace vantle
