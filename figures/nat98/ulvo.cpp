/*
 * Rebuilds growth curves site by site from paired raw and index files. ulvohug takes each line of
 * the site list, forms the file names and has ulvo_read_site gather the series through read_pair,
 * which steps both files together. Only a site read whole enters the detdata store, where its
 * curves are computed and written twice, first MXD, then TRW. The store is shared and refilled
 * from series 1 for each site, so only the last one remains.
 */
#include "figures/nat98/ulvo.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/neur.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"

namespace nat98 {

namespace {

// Caps that hold besides the store's own: ulvo_read_site takes the smaller of kMaxSeries and the
// store's series limit.
constexpr int kMaxSeries = 4700, kMaxRings = 4700;
constexpr double kMissing = -999;

// One ring as read: MXD and TRW raw values (hundredths) and indices (thousandths).
struct Ring {
    double mxd = kMissing, trw = kMissing, mxd_i = kMissing, trw_i = kMissing;
};
struct Series {
    std::string name;
    int first = 0;
    std::vector<Ring> rings;
};

// A field that does not read is missing; the file is reported once per line.
double field(const std::string& line, int col, bool& bad) {
    double v = 0;
    // Columns 29 and 53 serve both files: 28 columns come before the first value, and its 4 plus
    // 20 blanks put the next at 53.
    if (!core::try_real_field(line, col, 4, v)) {
        bad = true;
        return kMissing;
    }
    return v;
}

void read_error(const std::string& file) {
    // ios is non-zero only for the report; it goes back to 0 because a bad field does not stop the
    // reading.
    detdata::ios = EINVAL;
    stand::io_err("Read", file);
    detdata::ios = 0;
}

// Reads a raw line and its index line into `ring` and the raw line's year; false at the end of
// the raw file.
bool read_pair(std::ifstream& raw, std::ifstream& idx, const std::string& her, const std::string& hei,
               Ring& ring, int& year, std::string& name) {
    std::string line, iline;
    if (!stand::read_line(raw, line)) {
        detdata::ios = 0;
        return false;
    }
    bool bad = false;
    if (!core::try_int_field(line, 13, 4, year)) {
        bad = true;
        // Year 0 cannot be taken for the end mark 9999, so a line with an unreadable year still
        // counts as a ring and later rings keep their places.
        year = 0;
    }
    name = core::str_field(line, 1, 12);
    ring.mxd = field(line, 29, bad);
    ring.trw = field(line, 53, bad);
    if (bad)
        read_error(her);
    bad = false;
    if (stand::read_line(idx, iline)) {
        ring.mxd_i = field(iline, 29, bad);
        ring.trw_i = field(iline, 53, bad);
    } else {
        // An index file that ends early leaves the remaining raw rings in place with missing
        // indices, so both curves are missing there.
        ring.mxd_i = ring.trw_i = kMissing;
    }
    detdata::ios = 0;
    if (bad)
        read_error(hei);
    return true;
}

bool missing(double v) { return core::nint(v) == -999; }

// Reads a site's series; false after a message when they exceed the store.
bool ulvo_read_site(const std::string& her, const std::string& hei, std::vector<Series>& out) {
    std::ifstream raw, idx;
    if (!stand::read_open(raw, her) || !stand::read_open(idx, hei))
        return false;
    const int max_series = std::min(kMaxSeries, detdata::max_series());
    long long total = 0;
    for (;;) {
        Ring ring;
        int year = 0;
        std::string name;
        if (!read_pair(raw, idx, her, hei, ring, year, name))
            break;
        // Tested after a line was read, so a file with exactly max_series series passes and only
        // one more is refused.
        if (static_cast<int>(out.size()) == max_series) {
            stand::out_err(her + ": more than " + std::to_string(max_series) + " series - site skipped");
            return false;
        }
        if (!name.empty() && name[0] == ' ')
            name.erase(0, 1);
        // The name and first year come from the series' first line only; later rings are placed by
        // counting, not by their own years.
        Series s{core::rtrim(name), year, {}};
        while (year != 9999) {
            if (static_cast<int>(s.rings.size()) == kMaxRings) {
                stand::out_err(her + ": a series of more than " + std::to_string(kMaxRings) +
                               " rings - site skipped");
                return false;
            }
            s.rings.push_back(ring);
            std::string ignored;
            // When the raw file ends without a 9999 line, the rings read so far are kept as a full
            // series.
            if (!read_pair(raw, idx, her, hei, ring, year, ignored))
                break;
        }
        total += static_cast<long long>(s.rings.size());
        // Tested before the series is added, so the sites handed back fit the store's ring arrays.
        if (total > detdata::max_rings()) {
            stand::out_err(her + ": more rings than the store holds - site skipped");
            return false;
        }
        out.push_back(std::move(s));
    }
    return true;
}

} // namespace

void ulvohug() {
    using namespace detdata;
    std::vector<std::string> lines;
    if (!read_neur_lines(lines))
        return;
    // A short list is only reported; the sites it does hold are still worked through.
    if (static_cast<int>(lines.size()) < kNeurSites)
        stand::out_err(std::string(kNeurList) + " holds " + std::to_string(lines.size()) + " sites, not 46");
    for (int i = 1; i <= kSeriesCap; ++i)
        tre(i) = i;
    for (const std::string& line : lines) {
        // Column 15 follows the 14 characters of "../../raw/mxd/", so "../../raw/mxd/abisko.raw"
        // gives "abisko.raw" and the stem "abisko".
        std::string name = core::trim(core::str_field(line, 15, 40));
        if (name.size() > 20)
            name = name.substr(name.size() - 20);
        const std::string stem = name.size() > 4 ? name.substr(0, name.size() - 4) : "";
        // The stem becomes part of the output paths too, so one that could lead out of their
        // folders is refused before any file is touched.
        if (stem.empty() || stem.find_first_of("/\\") != std::string::npos ||
            stem.find("..") != std::string::npos) {
            stand::out_err("Site name " + name + " refused - site skipped");
            continue;
        }
        const std::string her = "../../treerings/WSL/RAW-DATA/SINGLES/" + stem + ".HER";
        const std::string hei = "../../treerings/WSL/INDICES/SINGLES/" + stem + ".HEI";
        const std::string hum = "../../raw/mxd/" + stem + ".hum", hur = "../../raw/mxd/" + stem + ".hur";
        if (!std::filesystem::exists(her) || !std::filesystem::exists(hei)) {
            stand::out_err("File not found - " + hei);
            continue;
        }
        std::vector<Series> site;
        if (!ulvo_read_site(her, hei, site))
            continue;

        // Filling starts only after the whole site has been read, so a skipped site leaves the
        // store as it was.
        nc = 0;
        ad(1) = 1;
        int total = 0;
        for (const Series& s : site)
            total += static_cast<int>(s.rings.size());
        // The store has one flag per ring, xok, but the two curves miss different rings, so each
        // curve's flags are kept aside here.
        core::Vec1<int> mxd_ok(total), trw_ok(total);
        bool dx_zero = false;
        for (const Series& s : site) {
            const int i = ++nc, n = static_cast<int>(s.rings.size());
            nam(i) = s.name;
            fy(i) = s.first;
            yr(i) = n;
            ly(i) = s.first + n - 1;
            pth(i) = s.first - 1;
            pthr(i) = 0.1;
            // Series lie end to end: lengths 3 and 5 give ad 1, 4, 9, and ad(nc + 1) - 1 = 8 is
            // the ring count.
            ad(i + 1) = ad(i) + n;
            for (int k = 0; k < n; ++k) {
                const Ring& r = s.rings[static_cast<std::size_t>(k)];
                const int j = ad(i) + k;
                const bool mok = !missing(r.mxd) && !missing(r.mxd_i);
                // The test above 0 also guards the division below.
                const bool tok = !missing(r.trw) && !missing(r.trw_i) && r.trw_i > 0;
                dx_zero = dx_zero || r.trw_i == 0.0;
                x(j) = r.mxd / 100;
                tx(j) = r.trw / 100;
                fx(j) = r.mxd_i / 1000;
                dx(j) = r.trw_i / 1000;
                // Raw 85 and index 1020 give 0.85 - 1.02 = -0.17; for TRW, 120 and 800 give 1.20 /
                // 0.8 = 1.5.
                ax(j) = mok ? x(j) - fx(j) : 0.0;
                cx(j) = tok ? tx(j) / dx(j) : 0.0;
                mxd_ok(j) = mok ? 1 : 0;
                trw_ok(j) = tok ? 1 : 0;
            }
        }
        if (dx_zero)
            stand::out_err("dx zero =8.888 in " + hur);
        const int rings = ad(nc + 1) - 1;
        // xok must hold the flags of the curve about to be written, so it is loaded anew before
        // each write_raw.
        for (int j = 1; j <= rings; ++j)
            xok(j) = mxd_ok(j);
        stand::write_raw(hum, ax);
        for (int j = 1; j <= rings; ++j)
            xok(j) = trw_ok(j);
        stand::write_raw(hur, cx);
    }
    append = 0;
}

} // namespace nat98
