/*
 * Turns two fixed-column site lists into site tables of one layout: a line with each region's code
 * and count, then one line per site with its files and the centre of its 5-degree box. A Network
 * tells site_table where a list holds its fields, and the region array, not the list, decides how
 * many lines are read and written. A site line that is absent or does not read still gets its
 * numbered row, left blank, so later rows keep their place.
 */
#include "figures/nat98/sites.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"

namespace nat98 {

namespace {

struct Region {
    std::string_view code;
    int count;
};

// The order and counts must match the list, because site_table steps through it by them; a wrong
// count would shift every later region. Codes are padded to four characters to compare with
// columns 1-4 of a region line.
constexpr Region k2001[] = {{"NWNA", 26}, {"WNA ", 48}, {"ECCA", 47}, {"NEUR", 76}, {"SEUR", 85},
                            {"NSIB", 41}, {"CAS ", 12}, {"TIBP", 18}, {"ESIB", 36}};

// Where a list's site line holds its fields.
struct Network {
    const char* list;
    const char* table;
    std::span<const Region> regions;
    bool region_lines; // the list gives each region's code and count before its sites
    int code_col, lon_col, lon_width, lat_col, lat_width;
};

constexpr int kHeaderLines = 7;
constexpr int kCodeWidth = 9;
constexpr const char* kSiteFolder = "../../treerings/ivrels/";

// "raw ", "mxd ", "pth " for the site files that exist, four blanks for one that does not.
std::string availability(const std::string& code) {
    // Dropping the last three characters leaves the stem with its dot, ready for each extension. A
    // site with only raw and pth gives "raw     pth ", so each mark keeps its own columns.
    const std::string raw = kSiteFolder + core::trim(code) + ".raw";
    const std::string stem = raw.substr(0, raw.size() - 3);
    std::string out;
    for (const char* ext : {"raw", "mxd", "pth"}) {
        const bool there = std::filesystem::exists(stem + ext);
        detdata::fileok = there ? 1 : 0;
        out += there ? std::string(ext) + " " : "    ";
    }
    return out;
}

std::string position(double lat, double lon) {
    const BoxCentre a = box_centre(lat), o = box_centre(lon);
    return core::fmt_f(a.centre, 4, 1, core::Ovf::stars) + (a.positive ? "N" : "S") +
           core::fmt_f(o.centre, 5, 1, core::Ovf::stars) + (o.positive ? "E" : "W");
}

// Empty fields are padded to full width, which lets site_table write a blank row with the same
// layout.
std::string site_line(std::string_view region, int i, const std::string& code, const std::string& avail,
                      const std::string& pos) {
    return core::pad(region, 4) + core::fmt_i(i, 5) + "  " + core::pad(code, kCodeWidth) + "  " +
           core::pad(avail, 12) + "  T" + core::pad(pos, 11);
}

// Reads one site line: false after the "Read2" box when it does not read.
bool sites_read_site(const Network& net, const std::string& line, std::string& code, double& lat,
                     double& lon) {
    code = core::str_field(line, net.code_col, kCodeWidth);
    if (!core::try_real_field(line, net.lon_col, net.lon_width, lon, 2) ||
        !core::try_real_field(line, net.lat_col, net.lat_width, lat, 2) || !std::isfinite(lat) ||
        !std::isfinite(lon)) {
        // A field that fails to parse is no stream error, so a code is set for the box and cleared
        // again afterwards. Text that reads as infinite or not a number is refused too, as it has
        // no box.
        detdata::ios = EINVAL;
        stand::io_err("Read2", net.list);
        detdata::ios = 0;
        return false;
    }
    return true;
}

void site_table(const Network& net) {
    std::ifstream in;
    // The list is opened first, so a missing one ends the study before the table is touched.
    if (!stand::read_open(in, net.list)) {
        study::data_missing(kSet);
        return;
    }
    stand::OutFile out;
    if (!study::open_table(out, net.table))
        return;
    std::string line;
    bool ended = false; // the list ended before the table's sites
    // Gives the message once, at the first failed read; later calls return false without reading,
    // and the remaining rows come out blank.
    const auto next = [&]() {
        if (!ended && !stand::read_line(in, line)) {
            ended = true;
            stand::out_err(std::string(net.list) + " ends before its sites");
        }
        return !ended;
    };
    for (int h = 0; h < kHeaderLines; ++h)
        next();
    for (const Region& r : net.regions) {
        study::put(out, net.table, core::pad(r.code, 4) + core::fmt_i(r.count, 5));
        // The order of the test matters: a list without region lines must not lose a site line
        // here.
        if (net.region_lines && next()) {
            const std::string code = core::str_field(line, 1, 4);
            int count = 0;
            if (!core::try_int_field(line, 5, 4, count)) {
                detdata::ios = EINVAL;
                stand::io_err("Read1", net.list);
                detdata::ios = 0;
            } else if (code != r.code || count != r.count) {
                // A disagreement only adds a line, the list's code and count followed by the
                // expected ones; reading goes on with the expected count.
                study::put(out, net.table,
                           code + core::fmt_i(count, 4) + "  " + core::pad(r.code, 4) +
                               core::fmt_i(r.count, 4));
            }
        }
        for (int i = 1; i <= r.count; ++i) {
            std::string code;
            double lat = 0, lon = 0;
            if (next() && sites_read_site(net, line, code, lat, lon))
                study::put(out, net.table,
                           site_line(r.code, i, code, availability(code), position(lat, lon)));
            else
                study::put(out, net.table, site_line(r.code, i, "", "", ""));
        }
    }
    out.close();
}

} // namespace

// Regions count from 1 in the order of kCodes98. Padding blanks are cut so that they do not enter
// the path.
std::string region_folder(int region) {
    return "../../raw/hug/" + core::rtrim(kCodes98[static_cast<std::size_t>(region - 1)]) + "/";
}

// 67.3 gives b = 65 and centre 67.5; -67.3 gives b = -65 and the same 67.5 with positive false.
// The centre is thus unsigned, and position turns the flag into N or S, E or W. A value on an edge
// goes to the box farther from 0: 5 and -5 both give 7.5.
BoxCentre box_centre(double degrees) {
    const double b = std::trunc(std::trunc(degrees) / 5) * 5; // toward 0 on both sides
    if (degrees >= 0)
        return {b + 2.5, true};
    return {2.5 - b, false};
}

void sit_1998() {
    // Static, so that the span in the Network refers to storage that lasts.
    static constexpr auto regions = [] {
        std::array<Region, kRegions98> r{};
        for (std::size_t k = 0; k < r.size(); ++k)
            r[k] = {kCodes98[k], kCounts98[k]};
        return r;
    }();
    // Code in columns 34-42, longitude in 51-58, then latitude in 59-68; longitude comes first in
    // the list but second in the table.
    site_table(
        {"../../raw/hug/b98sens_site.txt", "../../raw/hug/site1998.prn", regions, false, 34, 51, 8, 59, 10});
}

void sit_2001() {
    // The same fields seven columns further left, and each region's sites follow a line with its
    // code and count.
    site_table(
        {"../../raw/hug/b01abd_site.txt", "../../raw/hug/site2001.prn", k2001, true, 27, 44, 8, 52, 10});
}

} // namespace nat98
