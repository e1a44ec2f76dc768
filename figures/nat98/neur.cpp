/*
 * Turns the northern European site list into chronology files and draws them back as stacked
 * plots. neur_crns detrends each site's ring-width and density files by three methods and writes
 * one file per method; site_plot loads one of those files into the bank and shifts its
 * chronologies onto common rows; site_plotd draws that bank, and only while site_ready is set.
 * These steps share the detdata slots, so a new run drops the ready flags first. site_plot also
 * leaves cnam(1) naming a chronology file, which is why current_raw can put the last known raw
 * file back.
 */
#include "figures/nat98/neur.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/index_file.h"
#include "utils/options_file.h"

namespace nat98 {

namespace {

constexpr int kNeurFileCount = 2 * kNeurSites;
constexpr int kPlotFrom = 1620, kPlotTo = 1994;

// Returns false in every case, so a reader can return its result directly. A count line that was
// read but does not parse, or is negative, may leave ios at 0; EINVAL then gives the error box a
// code to report.
bool list_failed(const char* label) {
    if (detdata::ios == 0)
        detdata::ios = EINVAL;
    stand::io_err(label, kNeurList);
    detdata::ios = 0;
    study::data_missing(kSet);
    return false;
}

// Slot s as a missing chronology: 1990-1999, no value, depth 0.
void neur_missing_slot(int s) {
    using namespace detdata;
    cfy(s) = 1990;
    cly(s) = 1999;
    cyr(s) = 10;
    // Clears the slot to its full capacity, not just the ten rows declared above, so nothing of
    // the chronology it held before remains.
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = okc(r, s) = 0;
    }
}

} // namespace

bool read_neur_lines(std::vector<std::string>& lines) {
    lines.clear();
    std::ifstream in;
    if (!stand::read_open(in, kNeurList)) {
        study::data_missing(kSet);
        return false;
    }
    std::string line;
    for (int g = 1; g <= kNeurGroups; ++g) {
        int n = 0;
        if (!stand::read_line(in, line) || !core::try_int_field(line, 1, 2, n) || n < 0)
            return list_failed("Read1");
        for (int i = 1; i <= n; ++i) {
            if (!stand::read_line(in, line))
                return list_failed("Read2");
            // Lines past the 46th are still read but not kept; otherwise the next group's count
            // would be taken from a path line.
            if (static_cast<int>(lines.size()) < kNeurSites)
                lines.push_back(line);
        }
    }
    detdata::ios = 0;
    return true;
}

bool read_neur_list(std::vector<std::string>& paths) {
    if (!read_neur_lines(paths))
        return false;
    for (std::string& p : paths)
        p = core::rtrim(core::str_field(p, 1, 40));
    return true;
}

// "a/site.raw" gives "a/site.mxd"; a path shorter than three characters is replaced whole.
std::string mxd_path(std::string_view path) {
    std::string p(path);
    p.replace(p.size() < 3 ? 0 : p.size() - 3, 3, "mxd");
    return p;
}

// Entries six apart share a file, as each holds both TRW and MXD: 15 and 21 both give index 1,
// "nat98/neurhugsf1.crn".
std::string site_file(int entry) { return kNeurFiles[static_cast<std::size_t>((entry - 14) % 6)]; }

bool chronology_name(const std::string& name) {
    const std::string up = core::upper(core::rtrim(name));
    for (const char* ext : {".CRN", ".IND", ".HCI"})
        if (up.ends_with(ext))
            return true;
    return false;
}

// Unlike current_raw, this leaves cnam(1) as it is, so it can be asked before an entry runs.
std::string raw_file() {
    const std::string name = core::rtrim(detdata::cnam(1));
    return !chronology_name(name) ? name : data.first_raw;
}

// A blank name ends in none of the chronology extensions and so passes as raw data.
bool current_raw(bool say) {
    const std::string name = core::rtrim(detdata::cnam(1));
    if (!chronology_name(name))
        return true;
    if (!data.first_raw.empty()) {
        study::set_path(1, data.first_raw);
        return true;
    }
    if (say)
        stand::out_err(name + " is a chronology file - Run entry 5 or 9 first");
    return false;
}

void neur_crns(int entry) {
    using namespace detdata;
    data.site_ready = false;
    data.comp_ready = false;
    append = 0;
    gfx::setclr(15);
    std::vector<std::string> trw;
    if (!read_neur_list(trw))
        return;
    const int n = static_cast<int>(trw.size());
    for (int i = 1; i <= n; ++i) {
        const std::string& p = trw[static_cast<std::size_t>(i - 1)];
        study::set_path(i, p);
        // Density files follow all the ring-width files: with 46 sites, site 1 takes slots 1 and
        // 47.
        study::set_path(n + i, mxd_path(p));
    }
    crcsutil::det_default();
    const bool signal_free = entry == 10;
    sfo = signal_free ? 2 : 1;
    const std::string suffix = signal_free ? "sf1.crn" : "sf0.crn";
    const struct {
        int idt;
        std::string file;
    } methods[] = {
        {6, "nat98/neurhug" + suffix}, {20, "nat98/neurs20" + suffix}, {100, "nat98/neurs100" + suffix}};
    // One probe serves for all three files, since they go to the same folder.
    if (!crcsutil::can_create(methods[0].file))
        return; // no "nat98" folder: nothing written there
    const int keep_cf = cf;
    int x = 50, y = 230;
    for (int c = 1; c <= 2 * n; ++c) {
        nc = 0;
        cf = c;
        const std::string path = core::rtrim(cnam(c));
        const bool read = stand::read_rft(path);
        study::set_label(c, path.size() > 14 ? path.substr(14, 20) : "");
        gfx::messag(core::rtrim(wnam(c)), x, y);
        gfx::sendbf();
        y += 50;
        // A column takes 32 names, from y 230 to 1780, before the next starts 500 further right.
        if (y > 1800) {
            x += 500;
            y = 230;
        }
        // The file is read once, but each method overwrites slot c, so its result must be written
        // before the next method runs. A missing file is written too, which keeps the later
        // chronologies at their expected positions.
        for (const auto& m : methods) {
            idt = m.idt;
            if (read)
                stand::detrend();
            else
                neur_missing_slot(c);
            stand::write_index(m.file);
        }
        // Set only after all three methods have written the first chronology, so that each file is
        // started anew and then extended.
        append = 1;
    }
    icf = 2 * n;
    cf = keep_cf;
}

void site_plot(int entry) {
    using namespace detdata;
    data.site_ready = false;
    data.comp_ready = false;
    const std::string file = site_file(entry);
    study::set_path(1, file);
    // Zeroed so that a count left by earlier work cannot pass for this file's.
    icf = 0;
    crcsutil::read_index(file);
    if (icf != kNeurFileCount) {
        stand::out_err(file + " holds " + std::to_string(icf) + " chronologies, not 92 - study ended");
        return;
    }
    int f = cfy(1), l = cly(1);
    for (int c = 2; c <= icf; ++c) {
        f = std::min(f, cfy(c));
        l = std::max(l, cly(c));
    }
    for (int c = 1; c <= icf; ++c) {
        // Rows beyond the slot's capacity are dropped.
        const int shift = cfy(c) - f, len = std::clamp(std::min(cyr(c), kYearCap - shift), 0, kYearCap);
        // Runs from the last row down because the target rows lie above the sources; going up
        // would overwrite rows not yet moved. With f = 1500, a chronology starting in 1620 has
        // shift 120, and its row 1 goes to row 121.
        for (int r = len; r >= 1; --r) {
            crn(r + shift, c) = crn(r, c);
            num(r + shift, c) = num(r, c);
            okc(r + shift, c) = okc(r, c);
        }
        for (int r = 1; r <= shift; ++r) {
            crn(r, c) = 0.0;
            num(r, c) = okc(r, c) = 0;
        }
        // From here cfy and cly are rows, not years; the year is site_f + row - 1, so row 121 with
        // site_f 1500 is 1620.
        cfy(c) = shift + 1;
        cly(c) = shift + len;
        cyr(c) = len;
    }
    data.site_f = f;
    data.site_l = l;
    data.site_ready = true;
}

void site_plotd(int entry) {
    using namespace detdata;
    if (!data.site_ready)
        return;
    const bool mxd = entry >= 20;
    const double s = mxd ? 0.4 : 1.0;
    // The density chronologies fill the second half of the bank: with 92 loaded, slot 1's partner
    // is slot 47.
    const int offset = mxd ? icf / 2 : 0, f = data.site_f;
    grl = 200;
    grr = 2800;
    grt = 200;
    grb = 1800;
    gfx::labels("FLOAT", "XY");
    gfx::name("Calendar Year", "X");
    gfx::name(mxd ? "MXD Index" : "TRW Index", "Y");
    crcsutil::zibbox(kPlotFrom, kPlotTo, 0.2, 9 * s);
    gfx::setclr(8);
    gfx::grid(1, 1);
    gfx::linwid(4);
    gfx::height(22);
    gfx::messag(core::rtrim(cnam(1)), 800, grt - 45);
    // The group's indices lie near b + 1: its label just under them, 0.4 of a step, its letters
    // 0.15 of a step high. MXD's grid lines (every 2.5 steps) and its floor fall on half steps:
    // there the label stands 0.3 under, its letters clear above the half step.
    const double under = mxd ? 0.3 : 0.4;
    // An index of 1 in group k is drawn at height k * s: the first TRW group lies around 1 and the
    // eighth around 8, for MXD around 0.4 and 3.2.
    double b = s - 1;
    for (const NeurGroup& g : kNeurTable) {
        gfx::setclr(g.colour);
        gfx::rlmess(g.label, 1622.0, b + 1 - under * s);
        for (int i = g.first; i < g.first + g.sites; ++i) {
            const int c = i + offset;
            // Starts at the row of 1620, or at the chronology's own first row if later: with f =
            // 1500 that is row 121. The 1 covers a bank that begins after 1620.
            const int from = std::max({cfy(c), kPlotFrom + 1 - f, 1}), to = std::min(cly(c), kYearCap);
            const int m = to - from + 1;
            // Skips a chronology with no rows left in the plotted span, such as one that ends
            // before 1620.
            if (m < 1)
                continue;
            core::Vec1<double> years(m), values(m);
            core::Vec1<int> depth(m);
            for (int k = 1; k <= m; ++k) {
                const int r = from + k - 1;
                years(k) = f + r - 1;
                values(k) = crn(r, c) + b;
                depth(k) = num(r, c);
            }
            crcsutil::thickthin(m, years, values, depth, 3);
        }
        b += s;
    }
    gfx::endgrf();
    gfx::linwid(1);
    gfx::setclr(15);
}

} // namespace nat98
