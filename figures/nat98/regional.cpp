/*
 * Writes chronology files for each 1998 region from the sites named in one table. Both entry
 * points go through each_region, which reads the table in order and hands a callback the region's
 * folder and site codes. One callback detrends raw measurements in three ways, the other converts
 * finished index files. Within a region of n sites, slots 1 to n hold the TRW series and n + 1 to
 * 2n the MXD series, and cf and append steer what each write does.
 */
#include "figures/nat98/regional.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/sites.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace nat98 {

namespace {

constexpr const char* kRegionalTable = "../../raw/hug/site1998.prn";
constexpr const char* kIndexFolder = "../../treerings/WSL/INDICES/CHRONOS/";
constexpr int kMaxRows = 10000;

// Reads the site table region by region.
class SiteTable {
  public:
    bool open() {
        if (stand::read_open(in_, kRegionalTable))
            return true;
        study::data_missing(kSet);
        return false;
    }
    // The next region's site codes (left-adjusted, trailing blanks dropped); false after the
    // error box and the set's message when the table fails or gives a count beyond a region's
    // slots.
    bool region(std::vector<std::string>& codes) {
        // The stream has no other position than the last line read, so this must be called once
        // per region, in order, also for a region that is then skipped.
        codes.clear();
        std::string line;
        int n = 0;
        if (!stand::read_line(in_, line) || !core::try_int_field(line, 6, 4, n))
            return fail("Read1 ");
        // A count of 0 is accepted and gives an empty list.
        if (n < 0 || n > kRegionSites) {
            stand::out_err(std::string(kRegionalTable) + ": region of " + std::to_string(n) +
                           " sites, at most " + std::to_string(kRegionSites));
            study::data_missing(kSet);
            return false;
        }
        for (int i = 1; i <= n; ++i) {
            if (!stand::read_line(in_, line))
                return fail("Read2 ");
            codes.push_back(core::trim(core::str_field(line, 12, 8)));
        }
        return true;
    }

  private:
    bool fail(const char* label) {
        // A line that was read but whose count does not parse can leave the status at 0, so an
        // error code is supplied for the message. A status already set is kept.
        if (detdata::ios == 0)
            detdata::ios = EINVAL;
        stand::io_err(label, kRegionalTable);
        detdata::ios = 0;
        study::data_missing(kSet);
        return false;
    }
    std::ifstream in_;
};

// The region's folder, or empty after a message when it is missing.
std::string folder_of(int region) {
    // Callers join file names to this result without adding a separator.
    const std::string f = region_folder(region);
    if (std::filesystem::is_directory(f))
        return f;
    stand::out_err("Folder " + f + " not found - region skipped");
    return {};
}

// Slot s as a missing chronology: 1990-1999, no value, depth 0.
void regional_missing_slot(int s) {
    using namespace detdata;
    cfy(s) = 1990;
    cly(s) = 1999;
    cyr(s) = 10;
    // All rows are cleared, not just the ten of the span, so nothing of the slot's former
    // chronology remains.
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = okc(r, s) = 0;
    }
}

// Reads an index chronology into slots trw and mxd; false (slots untouched) when the file is
// missing or its first line does not read.
bool read_hci(const std::string& file, int trw, int mxd) {
    using namespace detdata;
    if (!std::filesystem::exists(file)) {
        stand::out_err(file + " not exist");
        return false;
    }
    std::ifstream in;
    if (!stand::read_open(in, file))
        return false;
    // Rows are collected here first, because the slots may change only once at least one row has
    // been read.
    core::Vec1<int> depth(kMaxRows);
    core::Vec1<double> vt(kMaxRows), vm(kMaxRows);
    int n = 0, first = 0;
    std::string line;
    while (n < kMaxRows) {
        const char* label = n == 0 ? "Read3 " : "Read4 ";
        if (!stand::read_line(in, line)) {
            // A status of -1 is the plain end of the file and needs no message; the rows read so
            // far are kept.
            if (ios != -1)
                stand::io_err(label, file);
            break;
        }
        int year = 0, d = 0;
        double m = 0, t = 0;
        // A bad line ends the reading but not the result: on the first line n is still 0 and the
        // function fails, later the rows before it are used.
        if (!core::try_int_field(line, 13, 4, year) || !core::try_int_field(line, 17, 4, d) ||
            !core::try_real_field(line, 29, 4, m) || !core::try_real_field(line, 53, 4, t)) {
            ios = EINVAL;
            stand::io_err(label, file);
            break;
        }
        // Year 9999 is the end mark and is not stored.
        if (year == 9999)
            break;
        if (n == 0)
            first = year;
        ++n;
        depth(n) = d;
        vm(n) = m;
        vt(n) = t;
    }
    ios = 0;
    if (n == 0)
        return false;
    for (int s : {trw, mxd}) {
        cfy(s) = first;
        // Only the first year is taken from the file; later rows are assumed to follow year by
        // year. A start of 1750 with 240 rows ends in 1989.
        cly(s) = first + n - 1;
        cyr(s) = n;
    }
    for (int r = 1; r <= kYearCap; ++r) {
        const bool in_span = r <= n;
        const double t = in_span ? vt(r) : 0.0, m = in_span ? vm(r) : 0.0;
        const int d = in_span ? depth(r) : 0;
        // Stored values are scaled integers: 1234 becomes 1.234 for TRW, and 87 becomes 0.87 for
        // MXD.
        crn(r, trw) = t / 1000;
        crn(r, mxd) = m / 100;
        // A value of -999 sets depth and flag to 0 for that series alone, so a year can lack TRW
        // and still have MXD. The scaled -0.999 stays in crn, so the flag must be tested.
        num(r, trw) = core::nint(t) == -999 ? 0 : d;
        num(r, mxd) = core::nint(m) == -999 ? 0 : d;
        okc(r, trw) = num(r, trw) > 0 ? 1 : 0;
        okc(r, mxd) = num(r, mxd) > 0 ? 1 : 0;
    }
    return true;
}

// Runs each(folder, codes) for every 1998 region that has a folder, in the site table's order: the
// comparison's figure is dropped first and `cf` is put back after. A missing table ends it.
template <class F> void each_region(F each) {
    data.comp_ready = false;
    const int keep_cf = detdata::cf;
    SiteTable table;
    if (!table.open())
        return;
    std::vector<std::string> codes;
    for (int k = 1; k <= kRegions98; ++k) {
        // The table is read before the folder is checked, since a skipped region's lines must
        // still be consumed. Leaving by break lets cf be restored below.
        if (!table.region(codes))
            break;
        const std::string folder = folder_of(k);
        if (!folder.empty())
            each(folder, codes);
    }
    detdata::cf = keep_cf;
}

} // namespace

void hugcrn() {
    using namespace detdata;
    each_region([](const std::string& folder, const std::vector<std::string>& codes) {
        const int n = static_cast<int>(codes.size());
        for (int i = 1; i <= n; ++i) {
            const std::string& code = codes[static_cast<std::size_t>(i - 1)];
            study::set_path(i, "../../treerings/ivrels/" + code + ".raw");
            study::set_path(n + i, "../../treerings/ivrels/" + code + ".mxd");
            study::set_label(i, code + ".trw");
            study::set_label(n + i, code + ".mxd");
        }
        icf = n;
        // The defaults go in before the loop, which then sets sfo and idt for each version.
        crcsutil::det_default();
        append = 0;
        int x = 50, y = 230;
        for (int c = 1; c <= 2 * n; ++c) {
            nc = 0;
            cf = c;
            const bool read = stand::read_rft(core::rtrim(cnam(c)));
            gfx::messag(core::rtrim(wnam(c)), x, y);
            gfx::sendbf();
            y += 50;
            // Labels run down the screen in steps of 50 from 230 to 1780, 32 to a column, before
            // moving 500 to the right.
            if (y > 1800) {
                x += 500;
                y = 230;
            }
            const struct {
                int sfo, idt;
                const char* file;
            } versions[] = {{1, 6, "hugsf0.crn"}, {1, -80, "sp80sf0.crn"}, {2, -80, "sp80sf1.crn"}};
            // The series is read once and detrended anew for each version. When the read failed, a
            // missing chronology is written instead, so all three files keep 2n series in the same
            // order.
            for (const auto& v : versions) {
                sfo = v.sfo;
                idt = v.idt;
                if (v.sfo == 2)
                    sfono = 4;
                if (read)
                    stand::detrend();
                else
                    regional_missing_slot(c);
                stand::write_index(folder + v.file);
            }
            // This must wait until all three versions of the first series are written, because
            // each goes to its own file and each file has to be started afresh.
            append = 1;
        }
        gfx::erase();
    });
}

void ulvocrn() {
    using namespace detdata;
    each_region([](const std::string& folder, const std::vector<std::string>& codes) {
        const int n = static_cast<int>(codes.size());
        for (int i = 1; i <= n; ++i) {
            const std::string& code = codes[static_cast<std::size_t>(i - 1)];
            study::set_path(i, std::string(kIndexFolder) + "/" + code + ".HCI");
            // The path goes through cnam, so slot i must have its path set before this read. One
            // file fills both of the site's slots, or both are marked missing.
            if (!read_hci(core::rtrim(cnam(i)), i, n + i)) {
                regional_missing_slot(i);
                regional_missing_slot(n + i);
            }
            study::set_label(i, code + " TRW");
            study::set_label(n + i, code + " MXD");
        }
        icf = n;
        append = 0;
        idt = 6;
        sfo = 1;
        ind = 1;
        idb = 1;
        for (int c = 1; c <= 2 * n; ++c) {
            cf = c;
            stand::write_index(folder + "ulvo.crn");
            if (c == 1)
                append = 1;
            // The first n series are the TRW half, so the switch comes after the n-th write: with
            // 3 sites, series 1 to 3 are written with ind and idb at 1 and series 4 to 6 with 2.
            if (c == n) {
                ind = 2;
                idb = 2;
            }
        }
        cf = 1;
    });
}

} // namespace nat98
