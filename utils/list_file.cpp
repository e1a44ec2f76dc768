#include "utils/list_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "series/file_data.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "utils/options_file.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace crcsutil {

namespace {

using core::Ovf;

constexpr int kNameWidth = 60;  // list names
constexpr int kShortWidth = 20; // short names

// Button k labelled with v right-aligned in `width` columns (asterisks when it does not fit).
void number_of(int k, int v, int width) {
    detdata::b(k).label = core::pad(core::fmt_i(v, width, Ovf::stars), detdata::kLabel);
}

// The current list entry's name; empty when no entry is current (no list read yet).
std::string current_name() {
    using namespace detdata;
    if (cf < 1 || cf > kListCap)
        return {};
    return core::rtrim(cnam(cf));
}

// Standardises the series in store and refreshes the display ranges and their fields; clears
// the recalculation mark.
void standardise() {
    using namespace detdata;
    // A smoothing stiffness the user chose (typed in the display menu, or saved as default) stays,
    // so the field shows what smoothed the chronology and "Save as Default" keeps it; otherwise,
    // or outside the fields' range, it is the standard one. Set before the engine runs, so
    // the curve is smoothed with the stiffness the field shows.
    if (!crcsutil::data.cdsp_chosen || cdsp < kStiffnessLeast || cdsp > kStiffnessMost)
        cdsp = kSmoothStiffness;
    stand::detrend();

    if (trc == 2) {
        rdfy = dfy(12);
        rdly = dly(12);
    } else {
        rdfy = sfy(12);
        rdly = sly(12);
    }
    number_of(81, rdfy, 4);
    number_of(82, rdly, 4);
    cdfy = xfy;
    number_of(83, cdfy, 5);
    cdly = xly;
    number_of(84, cdly, 4);
    number_of(85, cdsp, 4);
    const bool has_tree = nc >= 1 && cc >= 1 && cc <= nc && tre(cc) >= 1 && tre(cc) <= nc;
    tdfy = has_tree ? fy(tre(cc)) : 0;
    tdly = has_tree ? ly(tre(cc)) : 0;
    number_of(86, tdfy, 5);
    number_of(87, tdly, 5);
    bred = 0;
}

} // namespace

bool file_there(const std::string& name) {
    std::error_code ec;
    return !name.empty() && std::filesystem::exists(name, ec) && !std::filesystem::is_directory(name, ec);
}

std::string current_file() {
    using namespace detdata;
    return cf >= 1 && cf <= nfil ? core::rtrim(cnam(cf)) : std::string();
}

bool read_list() {
    using namespace detdata;
    const std::string list = core::rtrim(lnam);
    std::ifstream in;
    if (!stand::read_open(in, list))
        return false;
    // Read in full before anything changes, so that a refused list leaves the one in use.
    std::vector<std::string> names;
    std::string line;
    while (static_cast<int>(names.size()) < kListCap) {
        if (!stand::read_line(in, line)) {
            if (ios == -1)
                break; // the end of the file
            if (core::io_error("Read", list, detdata::ios))
                return false;
        }
        const std::string name = core::rtrim(core::cut(line, kNameWidth));
        if (name.size() < 3) {
            core::message("No" + core::fmt_i(static_cast<int>(names.size()) + 1, 4, Ovf::stars) +
                          " filename too short " + core::pad(lnam, kNameWidth));
            return false;
        }
        names.push_back(name);
    }
    in.close();
    if (names.empty()) {
        core::message("No data files in " + core::pad(lnam, kNameWidth));
        return false;
    }
    nfil = static_cast<int>(names.size());
    for (int i = 1; i <= nfil; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i - 1)];
        cnam(i) = name;
        const auto sep = name.find_last_of("/\\");
        const std::size_t from = sep == std::string::npos ? 0 : sep + 1;
        wnam(i) = name.substr(from, kShortWidth);
    }
    if (cf < 1 || cf > nfil)
        cf = 1;
    b(24).label = core::pad(cnam(cf), kLabel);
    return true;
}

RawSeries keep_raw() {
    using namespace detdata;
    RawSeries r;
    r.nc = nc;
    r.cc = cc;
    for (int i = 1; i <= nc; ++i) {
        r.nam.push_back(nam(i));
        r.fy.push_back(fy(i));
        r.ly.push_back(ly(i));
        r.yr.push_back(yr(i));
        r.pth.push_back(pth(i));
        r.pthr.push_back(pthr(i));
    }
    for (int i = 1; i <= nc + 1; ++i)
        r.ad.push_back(ad(i));
    for (int p = 1; p <= (nc >= 1 ? pool_used() : 0); ++p) {
        r.x.push_back(x(p));
        r.xok.push_back(xok(p));
    }
    return r;
}

void put_raw(const RawSeries& r) {
    using namespace detdata;
    nc = r.nc;
    cc = r.cc;
    for (int i = 1; i <= nc; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        nam(i) = r.nam[k];
        fy(i) = r.fy[k];
        ly(i) = r.ly[k];
        yr(i) = r.yr[k];
        pth(i) = r.pth[k];
        pthr(i) = r.pthr[k];
    }
    for (int i = 1; i <= nc + 1; ++i)
        ad(i) = r.ad[static_cast<std::size_t>(i - 1)];
    for (std::size_t k = 0; k < r.x.size(); ++k) {
        x(static_cast<int>(k) + 1) = r.x[k];
        xok(static_cast<int>(k) + 1) = r.xok[k];
    }
}

bool read_current() {
    using namespace detdata;
    const std::string name = current_name();
    if (!file_there(name)) {
        core::message(name + " Raw data file does not exist");
        return false;
    }
    const RawSeries before = keep_raw();
    nc = 0;
    // The file as it was when its problems were last said: read again, they are not.
    const std::string stamp = stand::file_stamp(name);
    struct Quiet {
        bool on;
        rawfmt::Problems kept;
        explicit Quiet(bool told) : on(told) {
            if (on)
                kept = std::exchange(
                    stand::file_data.problems,
                    rawfmt::Problems(std::string(),
                                     {[](const std::string&) {},
                                      [](std::string_view, std::string_view, int) { return true; }, false}));
        }
        ~Quiet() {
            if (on)
                stand::file_data.problems = std::move(kept);
        }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    } quiet(data.raw_told == stamp);
    data.raw_told = stamp;
    if (stand::read_rft(name)) {
        // With pith offsets on, a file without its pith file is standardised with every pith at
        // the first ring: a note that needs no answer, on the strip until the next action.
        if (const std::string note = stand::no_pith_note(name); poo == 1 && !note.empty())
            stand::note_until_action(note);
        return true;
    }
    put_raw(before);
    return false;
}

bool have_data() {
    if (detdata::nc >= 1)
        return true;
    core::message("No raw data loaded");
    return false;
}

bool start_init() {
    using namespace detdata;
    if (!file_there(kDefaultFile))
        write_first_default();
    read_default();
    if (!file_there(core::rtrim(lnam))) {
        core::message("Does not exist " + core::pad(lnam, kNameWidth));
        return false;
    }
    const std::string list = lnam;
    const auto names = cnam, short_names = wnam;
    const int count = nfil, entry = cf;
    const std::string label = b(24).label;
    read_list();
    if (new_chron(1))
        return true;
    // The file in the store stays current.
    lnam = list;
    cnam = names;
    wnam = short_names;
    nfil = count;
    cf = entry;
    b(24).label = label;
    if (!have_data())
        return false;
    standardise();
    return true;
}

bool new_chron(int flag) {
    using namespace detdata;
    // The file is read for a new file, and for every trim, so that a trim starts from all rings.
    const bool read = flag != 0 || ignok != 0 || (!core::sylvor() && ignor > 0);
    if (read) {
        const int tree = cc;
        if (!read_current())
            return false;
        // What a count past half a series' rings comes to is said as the count or the file changes.
        if (ignor > 0)
            if (const std::string used = ignore_rings(); !used.empty() && (ignok != 0 || flag != 0))
                stand::note_until_action(used);
        ignok = 0;
        // The same file read again for a trim keeps the tree being looked at.
        if (flag == 0 && tree >= 1 && tree <= nc)
            cc = tree;
    }
    if (flag != 0) {
        srcno = std::clamp(nc / 40, 1, 11);
        number_of(16, srcno, 4);
        if (!core::sylvor()) {
            tst = 4;
            b(19).label = b(55).label = core::pad(label14(tstlab, 4), kLabel);
        }
    }
    standardise();
    return true;
}

void pack_store(core::Span1<const int> keep, core::Span1<const int> skip) {
    using namespace detdata;
    const int was = nc;
    core::Vec1<int> to(std::max(was, 1)); // new number of each series, 0 when left out
    int n = 0;
    for (int i = 1; i <= was; ++i) {
        to(i) = keep(i) != 0 ? ++n : 0;
        if (to(i) == 0)
            continue;
        const int o = to(i);
        const int d = o == 1 ? 1 : ad(o - 1) + yr(o - 1);
        const int from = ad(i) + skip(i);
        // Moved down (or kept in place): the destination never lies above the source, and the
        // rings of later series lie above both.
        for (int j = 0; j < yr(i); ++j) {
            x(d + j) = x(from + j);
            xok(d + j) = xok(from + j);
        }
        if (o != i) {
            nam(o) = nam(i);
            fy(o) = fy(i);
            ly(o) = ly(i);
            yr(o) = yr(i);
            pth(o) = pth(i);
            pthr(o) = pthr(i);
            jdt(o) = jdt(i);
            trm(o) = trm(i);
            trr(o) = trr(i);
            bfdx(o) = bfdx(i);
        }
        ad(o) = d;
    }
    nc = n;
    ad(nc + 1) = nc >= 1 ? ad(nc) + yr(nc) : 1;
    if (n == was)
        return;
    // The sort order without the series left out, renumbered.
    int k = 0;
    for (int c = 1; c <= was; ++c) {
        const int t = tre(c);
        if (t >= 1 && t <= was && to(t) != 0) {
            tre(++k) = to(t);
            tso(k) = tso(c);
        }
    }
    cc = std::min(cc, nc);
}

std::string ignore_rings() {
    using namespace detdata;
    if (ignor < 1 || nc < 1)
        return "";
    core::Vec1<int> keep(nc), skip(nc);
    int held = 0, least = 0, most = 0; // series whose trim stopped at half their rings, and their trims
    for (int i = 1; i <= nc; ++i) {
        const int a1 = fy(i) - pth(i) + 1;               // position of the first ring, the pith year being 1
        const int amax = ly(i) - pth(i) + 1 - yr(i) / 2; // furthest position a trim may reach
        const int k = a1 <= ignor ? std::max(0, std::min(ignor, amax) - a1) : 0;
        if (a1 <= ignor && amax < ignor) {
            least = held == 0 ? k : std::min(least, k);
            most = std::max(most, k);
            ++held;
        }
        for (int p = ad(i); p < ad(i) + k; ++p)
            pthr(i) += x(p);
        fy(i) += k;
        yr(i) -= k;
        keep(i) = 1;
        skip(i) = k;
    }
    const int series = nc;
    pack_store(keep, skip);
    if (held == 0)
        return "";
    return "Ignore first " + std::to_string(ignor) +
           " rings: a series keeps at least half its rings plus one, so " + std::to_string(held) + " of " +
           std::to_string(series) + " series had fewer ignored (" + std::to_string(least) +
           (most > least ? " to " + std::to_string(most) : "") + ")";
}

int cut_series(int last_year) {
    using namespace detdata;
    if (nc < 1)
        return 0;
    core::Vec1<int> keep(nc), skip(nc);
    int left_out = 0;
    for (int i = 1; i <= nc; ++i) {
        keep(i) = fy(i) <= last_year ? 1 : 0;
        left_out += 1 - keep(i);
        if (keep(i) != 0 && ly(i) > last_year) {
            ly(i) = last_year;
            yr(i) = last_year - fy(i) + 1;
        }
    }
    pack_store(keep, skip);
    return left_out;
}

} // namespace crcsutil
