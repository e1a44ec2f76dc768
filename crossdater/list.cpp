#include "crossdater/list.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/stop.h"
#include "core/text.h"
#include "crossdater/correl.h"
#include "crossdater/files.h"
#include "crossdater/readers.h"
#include "crossdater/screen.h"
#include "crossdater/store.h"
#include "crossdater/transform.h"
#include "crossdater/writers.h"
#include "platform/gfx.h"
#include "series/layout.h"
#include "series/names.h"
#include "series/warn.h"

namespace vimoutil {

namespace {

const char* const kListFile = "Vimo.fil";

// The listing while the list is read: rows 39 units apart from y 260, as many as end above the
// message strip (from y 1550), a page at a time.
constexpr int kListingTop = 260, kListingStep = 39, kListingRows = 33;
// The layout stands at x 920 beside a name of up to 34 characters (at height 25 they end before
// it); beside a longer name, at x 1460, clear of the 60 characters a name may have.
constexpr int kLayoutX = 920, kLayoutFarX = 1460, kNameFits = 34;

// The files of the listed page that cannot be used stay in view until a key: each file of lines
// in no known layout said as every program says it, then how many others (missing, empty).
void hold_unusable(std::vector<std::string>& unknown, int& others) {
    for (const std::string& file : unknown)
        out_err(rawfmt::unknown_layout(file));
    if (others > 0)
        out_err(std::to_string(others) + (others == 1 ? " listed file" : " listed files") +
                " cannot be used");
    unknown.clear();
    others = 0;
}

// Layout names as shown while the list is read (index 1 to 5).
const char* const kTypeNames[6] = {"",           "Heidelberg",     "Compact",
                                   "Tuscon Raw", "Tuscon Indices", "Format not recognised"};

// The cores of the store (slots 1 .. nc with their rings), kept while a raw file is loaded so
// that a file whose chronology is refused leaves the store as it was.
class ListSnapshot {
  public:
    void take() {
        using namespace vimodata;
        nc_ = nc;
        nd_ = nd;
        src_ = rawsrc;
        deleted_ = deleted_ids;
        nam_.assign(static_cast<std::size_t>(nc), std::string());
        fy_.resize(std::max(nc, 1));
        yr_.resize(std::max(nc, 1));
        for (int i = 1; i <= nc; ++i) {
            nam_[static_cast<std::size_t>(i - 1)] = nam(i);
            fy_(i) = fy(i);
            yr_(i) = yr(i);
        }
        const int rings = ad(nc + 1) - 1;
        const int room = std::max(rings, 1);
        x_.resize(room);
        tx_.resize(room);
        ax_.resize(room);
        xok_.resize(room);
        std::copy_n(x.begin(), rings, x_.begin());
        std::copy_n(tx.begin(), rings, tx_.begin());
        std::copy_n(ax.begin(), rings, ax_.begin());
        std::copy_n(xok.begin(), rings, xok_.begin());
    }
    void restore() const {
        using namespace vimodata;
        nc = nc_;
        nd = nd_;
        rawsrc = src_;
        deleted_ids = deleted_;
        ad(1) = 1;
        for (int i = 1; i <= nc; ++i) {
            nam(i) = nam_[static_cast<std::size_t>(i - 1)];
            fy(i) = fy_(i);
            yr(i) = yr_(i);
            ly(i) = fy(i) + yr(i) - 1;
            ad(i + 1) = ad(i) + yr(i);
        }
        const int rings = ad(nc + 1) - 1;
        std::copy_n(x_.begin(), rings, x.begin());
        std::copy_n(tx_.begin(), rings, tx.begin());
        std::copy_n(ax_.begin(), rings, ax.begin());
        std::copy_n(xok_.begin(), rings, xok.begin());
    }

  private:
    int nc_ = 0, nd_ = 0;
    std::string src_;                  // the file the cores were read from
    std::vector<std::string> deleted_; // the cores deleted since
    std::vector<std::string> nam_;
    core::Vec1<int> fy_, yr_, xok_;  // by core
    core::Vec1<double> x_, tx_, ax_; // by pool position
};

// Moves list entry `from` (its name, flags and bank column) to position `to` < from.
void move_entry(int from, int to) {
    using namespace vimodata;
    cnam(to) = cnam(from);
    rawok(to) = rawok(from);
    rftype(to) = rftype(from);
    rfhead(to) = rfhead(from);
    const int rows = std::max(cyr(from), cyr(to));
    for (int j = 1; j <= std::min(rows, kYears); ++j) {
        crn(j, to) = crn(j, from);
        num(j, to) = num(j, from);
    }
    cfy(to) = cfy(from);
    cly(to) = cly(from);
    cyr(to) = cyr(from);
}

// Whether the file holds nothing but blank lines.
bool empty_file(const std::string& name) {
    rawfmt::TextFile in;
    if (!in.open(core::rtrim(name)))
        return true;
    std::string_view line;
    int status = 0;
    while (in.next(line, status))
        if (!blank(line))
            return false;
    return true;
}

} // namespace

void read_list() {
    using namespace vimodata;
    // Without its list Vimo says so and starts with no files (its menus then say "No usable
    // file in Vimo.fil"); a missing list does not end the program.
    nfil = 0;
    if (!exists(kListFile)) {
        out_err("Vimo.fil does not exist");
        return;
    }
    rawfmt::TextFile in;
    if (!open_in(in, kListFile, "Open"))
        return;
    gfx::setclr(15);
    int n = 0, unusable = 0;          // unusable files of the page shown, besides those of no layout
    std::vector<std::string> unknown; // the page's files of lines in no known layout
    std::string line;
    for (int i = 1; i <= kList; ++i) {
        if (!read_line(in, line)) {
            if (ios == -1)
                break;
            io_err("Read", kListFile); // the entry is taken as read
        }
        n = i;
        cnam(i) = core::pad(core::cut(line, kLabel), kLabel);
        rawok(i) = exists(cnam(i)) ? 1 : 0;
        rftype(i) = 0;
        rfhead(i) = 0;
        cf = i;
        bool readable = true; // opened and read through its first lines (else its error box said)
        if (rawok(i) != 0) {
            find_rftyp();
            readable = ios == 0;
        }
        const int row = (i - 1) % kListingRows;
        if (row == 0 && i > 1) { // the page is full: the next one starts at the top
            hold_unusable(unknown, unusable);
            gfx::erase();
        }
        const int y = kListingTop + kListingStep * row;
        gfx::setclr(15);
        gfx::messag(cnam(i), 200, y);
        const int t = rftype(i) >= 1 && rftype(i) <= 5 ? rftype(i) : 5;
        // Beside each name its layout, or why it cannot be used.
        std::string shown = kTypeNames[t];
        if (rawok(i) == 0)
            shown = "File does not exist";
        else if (t == 5 && !readable)
            shown = "File cannot be read";
        else if (t == 5 && empty_file(cnam(i)))
            shown = "empty file";
        if (t == 5 && shown == kTypeNames[5])
            unknown.push_back(core::rtrim(cnam(i)));
        else if (rawok(i) == 0 || t == 5)
            ++unusable;
        const int layout_x =
            static_cast<int>(core::rtrim(cnam(i)).size()) <= kNameFits ? kLayoutX : kLayoutFarX;
        gfx::messag(shown, layout_x, y);
        gfx::sendbf();
    }
    nfil = n;
    hold_unusable(unknown, unusable);
}

void check_files() {
    using namespace vimodata;
    nraw = 0;
    int k = 0;
    for (int i = 1; i <= nfil; ++i) {
        if (rawok(i) == 0 || rftype(i) < 1 || rftype(i) > 4)
            continue;
        ++k;
        cnam(k) = cnam(i);
        rawok(k) = 1;
        rftype(k) = rftype(i);
        rfhead(k) = rfhead(i);
    }
    // Last to first: the store ends with the cores of the first raw file that loads.
    std::vector<bool> loaded(static_cast<std::size_t>(k) + 1, false);
    for (cf = k; cf >= 1; --cf)
        loaded[static_cast<std::size_t>(cf)] = init_raw(rftype(cf));
    // Refused files leave the list; the others keep their order and their bank columns.
    int kept = 0;
    for (int i = 1; i <= k; ++i) {
        if (!loaded[static_cast<std::size_t>(i)])
            continue;
        ++kept;
        if (kept != i)
            move_entry(i, kept);
        if (rftype(kept) <= 3)
            ++nraw;
    }
    nfil = kept;
    cf = 1;
}

namespace {

// How much of saved-series file `rww` (its series `held`) came from the raw file `source`: its
// series that the file holds alike, then those whose ids it holds.
std::pair<int, int> likeness(const std::vector<rawfmt::ParsedSeries>& held, const std::string& source) {
    const std::vector<rawfmt::ParsedSeries> own = series_in(source);
    std::pair<int, int> n{0, 0};
    for (const rawfmt::ParsedSeries& h : held) {
        const auto same_id = [&h](const rawfmt::ParsedSeries& s) { return s.name == h.name; };
        const auto it = std::find_if(own.begin(), own.end(), same_id);
        if (it == own.end())
            continue;
        ++n.second;
        n.first += alike(*it, h) ? 1 : 0;
    }
    return n;
}

// Whether `source` is the file saved-series file `rww` was saved from, as far as the files tell:
// `rww` is the saved-series file of every listed raw file of its stem (names.rwl and names.fh
// share names.RWW), and it was saved from the one whose series it holds most of (alike, then by
// id), the first listed of those that tie.
bool own_source(const std::string& source, const std::string& rww) {
    using namespace vimodata;
    std::vector<std::string> sources;
    for (int i = 1; i <= nfil; ++i) {
        const std::string name = core::rtrim(cnam(i));
        if (rawok(i) != 0 && rftype(i) >= 1 && rftype(i) <= 3 && rww_name(name) == rww &&
            std::find(sources.begin(), sources.end(), name) == sources.end())
            sources.push_back(name);
    }
    if (sources.size() < 2)
        return true;
    const std::vector<rawfmt::ParsedSeries> held = series_in(rww);
    std::string best;
    std::pair<int, int> most{-1, -1};
    for (const std::string& s : sources)
        if (const std::pair<int, int> n = likeness(held, s); n > most) {
            most = n;
            best = s;
        }
    return best == source;
}

// Says when the saved-series file of the raw file just read was saved after that file last
// changed, by an earlier run or another program: the work saved from it since (Save Raw, Move
// Core) is there, not in the file read. Said only with the file the saved series came from.
void say_later_rww() {
    const std::string source = work_source(), rww = raw_output();
    std::error_code ec;
    if (rww == source || !later_than(rww, source) || std::filesystem::equivalent(rww, source, ec) ||
        stand::saved_in_run(rww) || !own_source(source, rww))
        return;
    const std::string at = saved_at(rww);
    core::message(rww + (at.empty() ? "" : " (saved " + at + ")") + " is later than " + source + ": list " +
                  rww + " in " + kListFile + " to go on with the work saved there");
}

} // namespace

bool init_raw(int type) {
    bool (*reader)() = nullptr;
    switch (type) {
    case 1:
        reader = read_heidel;
        break;
    case 2:
        reader = read_compact;
        break;
    case 3:
        reader = read_raw;
        break;
    case 4:
        return read_ind();
    default:
        return false;
    }
    ListSnapshot before;
    before.take();
    if (!reader())
        return false; // the reader left the store as it was
    if (data_man2()) {
        say_later_rww();
        return true;
    }
    before.restore();
    return false;
}

std::string crn_id(std::string_view listed) {
    std::string s = core::rtrim(listed);
    s = s.size() > 4 ? s.substr(0, s.size() - 4) : std::string();
    const auto slash = s.find_last_of("/\\");
    if (slash != std::string::npos)
        s = s.substr(slash + 1);
    return core::pad(core::cut(s, vimodata::kId), vimodata::kId);
}

namespace {

// The ids of the chronologies of list entries 1 .. nfil (crn_id), in list order; one that would
// repeat an earlier one of another file (names alike in their first 8 characters, one name in two
// folders) made unique by the one name rule, a file listed again keeping the id it had. `renamed`
// gets those made unique, with the listed names.
std::vector<std::string> crn_ids(std::vector<rawfmt::Renamed>& renamed) {
    using namespace vimodata;
    std::vector<rawfmt::NameField> fields; // one a file, in the order first listed
    const auto field = [&fields](const std::string& name) {
        return std::find_if(fields.begin(), fields.end(),
                            [&](const rawfmt::NameField& f) { return f.was == name; });
    };
    for (int i = 1; i <= nfil; ++i) {
        const std::string name = core::rtrim(cnam(i));
        if (field(name) == fields.end())
            fields.push_back({core::rtrim(crn_id(name)), kId, true, name});
    }
    renamed = rawfmt::unique_names(fields);
    std::vector<std::string> ids;
    for (int i = 1; i <= nfil; ++i)
        ids.push_back(field(core::rtrim(cnam(i)))->name);
    return ids;
}

} // namespace

void say_crn_ids() {
    std::vector<rawfmt::Renamed> renamed;
    crn_ids(renamed);
    rawfmt::say_renamed("Chronology ids that would repeat made unique", renamed);
}

void show_crns() {
    using namespace vimodata;
    bool full = false; // the ring pool has no room left for a chronology
    std::vector<rawfmt::Renamed> renamed;
    const std::vector<std::string> ids = crn_ids(renamed);
    for (int i = 1; i <= nfil; ++i) {
        const int d = nc + i;
        nd = d;
        nam(d) = core::pad(ids[static_cast<std::size_t>(i - 1)], kId);
        fy(d) = cfy(i);
        int n = std::clamp(cyr(i), 0, kYears);
        if (ad(d) - 1 + n > kPool) {
            if (!full)
                out_err("No room in the ring pool for the chronology of " + core::rtrim(cnam(i)) +
                        ", max=" + core::fmt_i(kPool, 8));
            full = true;
            n = 0;
        }
        yr(d) = n;
        ly(d) = fy(d) + n - 1;
        ad(d + 1) = ad(d) + n;
        for (int j = 1; j <= n; ++j) {
            const int p = ring_pos(d, j);
            ax(p) = crn(j, i);
            xok(p) = num(j, i) > 0 ? 1 : 0;
        }
    }
    if (nfil < 1)
        nd = nc;

    const bool any = nfil >= 1 && cf >= 1 && cf <= nfil;
    b(101).label = any ? core::pad(cnam(cf), kLabel) : std::string(kLabel, ' ');
    chc(1) = cf;
    chs = any ? 1 : 0;

    double c = 0.0, r = 0.0;
    if (any) {
        core::Vec1<double> each(std::max(nc, 1));
        cbar(each, c);
        rbar(each, r);
    }
    mtext(1) = any ? core::pad("Years " + core::fmt_i(cfy(cf), 5) + " to " + core::fmt_i(cly(cf), 5), kLabel)
                   : std::string(kLabel, ' ');
    mtext(3) = core::pad("Number of cores  " + core::fmt_i(nc, 5), kLabel);
    mtext(4) = core::pad("Mean tree to CRN" + core::fmt_f(c, 6, 2), kLabel);
    mtext(5) = core::pad("RBar tree to tree " + core::fmt_f(r, 6, 2), kLabel);

    b(67).on = nraw > 1 ? 1 : 0;
}

} // namespace vimoutil
