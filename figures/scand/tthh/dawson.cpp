// The Dawson temperature records: their June-August means in one panel, and their months beside
// a third Canadian record in twelve strips.
//
// The Canadian monthly file: 108 lines for 1897-2004, no header; line i holds month m of its
// year in columns 15 + 7 (m - 1) to 20 + 7 (m - 1) (F6.0), tenths of a degree, -999 missing.
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>

#include "core/array.h"
#include "core/fields.h"
#include "figures/common/panel.h"
#include "figures/common/season.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate.h"
#include "figures/scand/tthh/climate_util.h"
#include "figures/scand/tthh/common.h"
#include "platform/gfx.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace scand {

namespace {

using namespace detdata;

constexpr int kCanFirst = 1897, kCanYears = 108;

// Column k over its own years, broken at missing rows.
void column_line(int k) {
    const int n = std::min(myr(k), kMetYears);
    study::rows_line(mfy(k), 1, n, core::Span1<const double>(&met(1, k), n),
                     core::Span1<const int>(&okm(1, k), n));
}

// The Canadian file into columns 25-36; false after its message when it is missing, short or
// holds a field that is not a number.
bool read_canada() {
    std::ifstream in;
    if (!stand::read_open(in, tthh::kCanada)) {
        tthh::data_missing();
        return false;
    }
    std::string line;
    for (int i = 1; i <= kCanYears; ++i) {
        bool ok = stand::read_line(in, line);
        const int status = ok ? EINVAL : (ios == 0 ? -1 : ios);
        for (int m = 1; m <= 12 && ok; ++m) {
            double v = 0.0;
            ok = core::try_real_field(line, 15 + 7 * (m - 1), 6, v);
            met(i, 24 + m) = v == -999.0 ? -999.0 : v;
            okm(i, 24 + m) = v != -999.0;
        }
        if (!ok) {
            ios = status;
            stand::io_err("Read ", std::string(tthh::kCanada) + " line " + std::to_string(i));
            return false;
        }
    }
    for (int k = 25; k <= 36; ++k) {
        for (int r = kCanYears + 1; r <= kMetYears; ++r) {
            met(r, k) = -999.0;
            okm(r, k) = 0;
        }
        mfy(k) = kCanFirst;
        mly(k) = kCanFirst + kCanYears - 1;
        myr(k) = kCanYears;
    }
    return true;
}

} // namespace

void julaug() {
    data.tthh_ready = TthhReady::none;
    if (!tthh::read_two_climates(tthh::kChtd, tthh::kGhcn))
        return;
    study::season_mean(13, 6, 8, 49);
    tthh::scale_met(49, 0.1);
    study::season_mean(1, 6, 8, 50);
    tthh::scale_met(50, 0.1);
    data.tthh_ready = TthhReady::julaug;
}

void julaugd() {
    if (data.tthh_ready != TthhReady::julaug)
        return;
    grl = 200;
    grr = 2000;
    grt = 150;
    grb = 600;
    gfx::name("Calendar Year", "X");
    gfx::name("Degrees C", "Y");
    gfx::labels("FLOAT", "X");
    crcsutil::zibbox(std::min(mfy(1), mfy(13)), 2000, 6.0, 16.0);
    study::panel_grid(1);
    gfx::setclr(12);
    column_line(50);
    gfx::messag("CHTD Dawson Jun-Jul-Aug", grl + 1100, grt - 40);
    gfx::setclr(15);
    column_line(49);
    gfx::messag("GHCN Dawson Jun-Jul-Aug", grl + 100, grt - 40);
    gfx::endgrf();
}

void cantemp() {
    data.tthh_ready = TthhReady::none;
    if (!tthh::read_two_climates(tthh::kChtd, tthh::kGhcn) || !read_canada())
        return;
    for (int k = 1; k <= 36; ++k)
        tthh::scale_met(k, 0.1);
    data.tthh_ready = TthhReady::cantemp;
}

void cantempd() {
    if (data.tthh_ready != TthhReady::cantemp)
        return;
    grl = 200;
    grr = 2400;
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name("DegC", "Y");
    const int w = grr - grl;
    for (int m = 1; m <= 12; ++m) {
        grt = 140 + 140 * (m - 1);
        grb = grt + 130;
        // The range of the month's three records over the strip's years, a degree beyond their
        // extremes.
        double lo = 0.0, hi = 0.0;
        bool any = false;
        for (const int k : {m, 12 + m, 24 + m}) {
            int from = 0, to = -1;
            if (!study::rows_in(mfy(k), std::min(myr(k), kMetYears), 1897, 2000, from, to))
                continue;
            for (int r = from; r <= to; ++r)
                if (okm(r, k) == 1) {
                    lo = any ? std::min(lo, met(r, k)) : met(r, k);
                    hi = any ? std::max(hi, met(r, k)) : met(r, k);
                    any = true;
                }
        }
        if (m == 12) {
            gfx::name("Calendar Year", "X");
            gfx::labels("FLOAT", "X");
        }
        // Strips 10 over the next leave out a floor label that would touch it.
        crcsutil::zibbox(1897, 2000, lo - 1.0, hi + 1.0, m < 12 ? crcsutil::kBoxLabel : 0.0);
        study::panel_grid(1);
        struct Record {
            int colour, column;
            const char* name;
            int at; // percent of the box width
        };
        for (const Record& r : {Record{12, m, "Keln Dawson", 20}, Record{9, 12 + m, "Bax Dawson", 50},
                                Record{15, 24 + m, "Canadian data", 80}}) {
            gfx::setclr(r.colour);
            column_line(r.column);
            if (m == 1)
                gfx::messag(r.name, grl + w * r.at / 100, grt - 40);
        }
        // The month beside its strip, right of the frame: inside it the records fill the strip.
        gfx::setclr(15);
        gfx::messag(mth.substr(static_cast<std::size_t>(3 * (m - 1)), 3), grr + 20, grt + 30);
        gfx::endgrf();
    }
}

} // namespace scand
