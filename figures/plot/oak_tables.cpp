// Readers of oak ring-width measurements kept in outside layouts: per-tree files named in lists,
// a decadal listing, three-line series headers and keyword headers. Widths in 0.01 mm.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/plot/convert.h"
#include "figures/plot/table_lines.h"
#include "figures/plot/tables.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"

namespace plot {

using namespace detdata;

namespace {

// For read_wolm the tree limit holds per site, for read_wolm2 over the whole list, since there the
// trees go into one file. Entries past a limit are counted and reported once the list has been
// read.
constexpr int kMaxSites = 100, kMaxTrees = 100;

// The first four values of t as read (0.01 mm), zeros past its end, each (F8.3), times `scale`.
std::string first_four(const Tree& t, double scale) {
    std::string s;
    auto it = t.v.begin();
    // The iterator is tested before each step, so a tree with two values gives those two and then
    // 0.000 twice.
    for (int k = 0; k < 4; ++k)
        s += core::fmt_f(it != t.v.end() ? *it++ * scale : 0.0, 8, 3);
    return s;
}

// Reads n widths (F4.0 in columns 1-4, one a line) into t; false, with the message naming the
// line, when a line does not read or the file ends first.
bool read_widths(Lines& f, int n, Tree& t) {
    std::string line;
    // With n of 0 or less the loop does not run and the result is true with t still empty, which
    // is why the callers test t.n() afterwards.
    for (int k = 1; k <= n; ++k) {
        double v = 0;
        if (!f.next(line)) {
            bad_line(f.name(), f.line() + 1);
            return false;
        }
        if (!real_at(line, 1, 4, v)) {
            bad_line(f);
            return false;
        }
        // Kept in 0.01 mm here, so that the listing can show the widths as read; to_mm converts
        // them later.
        t.add(v);
    }
    return true;
}

// Skips n lines; false at the end of the file.
bool skip(Lines& f, int n) {
    std::string line;
    for (int k = 1; k <= n; ++k)
        if (!f.next(line))
            return false;
    return true;
}

// Divides every ring by 100 (0.01 mm to mm).
void to_mm(std::vector<Tree>& trees) {
    // Works in place, so it must run once per tree, after the lines in 0.01 mm are listed and
    // before store_trees.
    for (Tree& t : trees)
        for (double& v : t.v)
            v /= 100.0;
}

} // namespace

// Works site by site: the trees of one site are gathered from their own files, converted, stored
// and written as one raw file before the next site starts. A tree that cannot be used is left out
// and the rest of its site goes on.
void read_wolm() {
    const std::string dir = "../../raw/cambridge/", list_name = dir + "ivrel2.txt";
    std::vector<std::string> listing;
    Lines list;
    if (!list.open(list_name)) {
        study::write_lines("zzz.prn", listing);
        return;
    }
    std::string line;
    int sites = 0, extra_sites = 0, extra_trees = 0, disagree = 0;
    bool more = list.next(line);
    // On entry to each pass `line` already holds a site line. The inner loop has to read on to the
    // next site line, or set `more` to false, before it ends.
    while (more) {
        const std::string site = core::rtrim(core::str_field(line, 32, 18));
        // The site is counted before its name is tested, so a rejected name uses up a place too.
        // When `use` is false the tree lines below are still read, which keeps the list in step
        // for the next site.
        const bool use = ++sites <= kMaxSites && bare_name(site, list_name);
        if (sites > kMaxSites)
            ++extra_sites;
        std::vector<Tree> trees;
        // Tree lines up to a name shorter than 3 characters or the end of the list.
        for (;;) {
            more = list.next(line);
            if (!more)
                break;
            const std::string tree = core::rtrim(core::str_field(line, 1, 12));
            // The short line only closes the site; the line after it is the next site's header,
            // hence the second read.
            if (tree.size() < 3) {
                more = list.next(line);
                break;
            }
            if (!use)
                continue;
            // The test is on trees accepted so far, so a tree whose file is absent or does not
            // read takes no place.
            if (static_cast<int>(trees.size()) >= kMaxTrees) {
                ++extra_trees;
                continue;
            }
            int n = 0, first = 0, last = 0;
            if (!int_at(line, 62, 4, n) || !int_at(line, 70, 4, first) || !int_at(line, 77, 4, last)) {
                bad_line(list);
                continue;
            }
            // With first year 1900 and 50 rings the last year must be 1949. A tree that disagrees
            // is only counted: it is still read, and its years follow from the first year and the
            // ring count.
            if (last != first + n - 1)
                ++disagree;
            if (!bare_name(tree, list_name))
                continue;
            const std::string file = dir + site + "/" + tree + ".D";
            // Listed before the file is opened, so the listing also names files that could not be
            // read.
            listing.push_back(" " + core::pad(file, 60));
            Lines f;
            if (!f.open(file))
                continue;
            Tree t;
            t.name = tree;
            t.fy = first;
            if (!skip(f, 22)) {
                bad_line(f.name(), f.line() + 1);
                continue;
            }
            if (!read_widths(f, n, t))
                continue;
            // A ring count of 0 or less gets through read_widths without a value. The count came
            // from the list, so the message names the list's line.
            if (t.n() == 0) {
                bad_line(list);
                continue;
            }
            listing.push_back(core::pad(site, 18) + "  " + core::pad(tree, 12) + core::fmt_i(first, 5) +
                              core::fmt_i(t.ly(), 5) + core::fmt_i(n, 5) + first_four(t, 1.0));
            trees.push_back(std::move(t));
        }
        if (!use || trees.empty())
            continue;
        // From here on the widths are in mm: a first ring of 123 stands as 123.000 in the tree's
        // own listing line above and as 1.230 in its "QQ" line below.
        to_mm(trees);
        // write_raw takes the rings from x, so the trees have to be in the store first.
        store_trees(trees);
        stand::write_raw(dir + site + ".raw", x);
        for (const Tree& t : trees)
            listing.push_back("QQ" + core::pad(t.name, 12) + first_four(t, 1.0));
    }
    if (extra_sites > 0)
        over_limit(list_name, "sites", extra_sites, kMaxSites);
    // The number is the sum over the sites, while the limit it is set against is that of one site.
    if (extra_trees > 0)
        over_limit(list_name, "trees", extra_trees, kMaxTrees);
    if (disagree > 0)
        stand::out_err(list_name + ": " + std::to_string(disagree) +
                       " trees whose last year is not first year + ring count - 1");
    study::write_lines("zzz.prn", listing);
}

// Unlike read_wolm, takes ring count and first year from the header of each tree file and puts the
// trees of the whole list into one raw file.
void read_wolm2() {
    const std::string list_name = "../../treerings/Norfolk/Wolm/trees.fil";
    // Cuts the 9 characters of "trees.fil" and keeps the slash, so file names can be appended
    // directly.
    const std::string dir = list_name.substr(0, list_name.size() - 9);
    std::vector<std::string> listing;
    std::vector<Tree> trees;
    Lines list;
    if (!list.open(list_name)) {
        study::write_lines("zzz.prn", listing);
        return;
    }
    std::string line;
    int extra = 0;
    while (list.next(line)) {
        const std::string file = core::rtrim(core::str_field(line, 1, 12));
        if (file.empty() || !bare_name(file, list_name))
            continue;
        if (static_cast<int>(trees.size()) >= kMaxTrees) {
            ++extra;
            continue;
        }
        Lines f;
        if (!f.open(dir + file))
            continue;
        Tree t;
        // The tree is named after its file less the last two characters, so "AB12.D" gives "AB12".
        // The min keeps the unsigned subtraction from wrapping on a one-character name, which
        // gives an empty one.
        t.name = file.substr(0, file.size() - std::min<std::size_t>(2, file.size()));
        std::string head;
        int n = 0, first = 0;
        bool ok = f.next(head) && f.next(head) && int_at(head, 1, 4, n);
        ok = ok && f.next(head) && f.next(head) && int_at(head, 2, 4, first) && skip(f, 18);
        if (!ok) {
            bad_line(f.name(), f.line() + 1);
            continue;
        }
        t.fy = first;
        if (!read_widths(f, n, t))
            continue;
        if (t.n() == 0) {
            bad_line(f.name(), 2);
            continue;
        }
        listing.push_back(core::pad(file, 12) + "  " + core::pad(t.name, 12) + core::fmt_i(t.fy, 5) +
                          core::fmt_i(t.ly(), 5) + core::fmt_i(n, 5) + first_four(t, 1.0));
        trees.push_back(std::move(t));
    }
    if (extra > 0)
        over_limit(list_name, "trees", extra, kMaxTrees);
    // Written before the test for an empty result, so the listing appears even when no raw file
    // does.
    study::write_lines("zzz.prn", listing);
    if (trees.empty())
        return;
    to_mm(trees);
    store_trees(trees);
    stand::write_raw(dir + "Wolm.raw", x);
}

void read_oak() {
    constexpr int kMaxSlots = 4700;
    const std::string name = "../../treerings/morvane/vax_raw/Raw2/fbindexra.w9";
    // List entry 5 and the current slot are set before the file is opened, and stay set if it does
    // not open.
    cnam(5) = core::pad(name, 60);
    cf = 5;
    Lines f;
    if (!f.open(name))
        return;
    std::vector<Tree> trees;
    std::string line;
    int extra_series = 0, extra_slots = 0;
    while (f.next(line) && core::str_field(line, 1, 4) != "****") {
        // Remembered because the data lines move f.line() on before the header is reported.
        const int head = f.line();
        int first = 0, last = 0;
        const bool head_ok = int_at(line, 7, 4, first) && int_at(line, 11, 4, last);
        // Slot of the first ring in its decade line: floor modulo, so years before 0 work too.
        const int off = ((first % 10) + 10) % 10;
        const int n = last - first + 1;
        // Slots include the unused places before the first ring. For 1893 to 1912, off is 3 and n
        // is 20, so 23 slots stand on three lines. The max keeps a reversed pair of years from
        // making the number negative.
        const int slots = off + std::max(n, 0);
        const int kept = std::min(slots, kMaxSlots);
        Tree t;
        t.name = core::rtrim(core::str_field(line, 1, 6));
        t.fy = first;
        bool ok = head_ok && n > 0;
        // Runs over all slots, not just the kept ones, so the lines of an overlong series are
        // still consumed and the next read finds a header.
        for (int j = 0; head_ok && j * 10 < slots; ++j) {
            if (!f.next(line)) {
                bad_line(f.name(), f.line() + 1);
                ok = false;
                break;
            }
            for (int k = 1; k <= 10; ++k) {
                const int s = j * 10 + k;
                if (s > kept)
                    break;
                double v = 0;
                // The first value has 4 columns from 11, the others 7 each from 15: k = 2 starts
                // at 15, k = 3 at 22 and k = 10 at 71.
                if (!real_at(line, k == 1 ? 11 : 15 + 7 * (k - 2), k == 1 ? 4 : 7, v)) {
                    // One message per series; reading goes on after a fault so that the file stays
                    // at the right line.
                    if (ok)
                        bad_line(f);
                    ok = false;
                }
                // Slots up to `off` lie before the first year and are not added. The division to
                // mm is done here, so to_mm must not be applied to these trees.
                if (s > off)
                    t.add(v / 100.0);
            }
        }
        if (!head_ok || n <= 0) {
            bad_line(f.name(), head);
            continue;
        }
        if (!ok)
            continue;
        if (slots > kMaxSlots)
            extra_slots += slots - kMaxSlots;
        if (static_cast<int>(trees.size()) >= max_series()) {
            ++extra_series;
            continue;
        }
        trees.push_back(std::move(t));
    }
    if (extra_slots > 0)
        over_limit(name, "decade slots", extra_slots, kMaxSlots);
    if (extra_series > 0)
        over_limit(name, "series", extra_series, max_series());
    if (trees.empty())
        return;
    store_trees(trees);
    // The added "2" gives the output a name of its own beside the input.
    stand::write_raw(name + "2", x);
}

namespace {

// One national oak set: per series a header (name, ring count, last year, site), a text line, an
// optional coordinates line (a point among the first 20 characters) and values (10(3X,F5.0)).
void gottingen_set(const std::string& input, const std::string& compact, const std::string& table,
                   bool denmark) {
    Lines f;
    if (!f.open(input))
        return;
    std::vector<Tree> trees;
    std::vector<std::string> rows{std::string(6, ' ') +
                                  "name     Start   End  Leng Mn Ring     Lon     Lat  Site"};
    std::string l1, l2, l3;
    int extra = 0;
    while (f.next(l1)) {
        const int head = f.line();
        int n = 0, last = 0;
        const bool head_ok = int_at(l1, 16, 5, n) && int_at(l1, 26, 5, last);
        // Both lines are read before the header is judged, because the third may be either
        // coordinates or the first values.
        if (!f.next(l2) || !f.next(l3))
            break; // the set ends inside this series
        double lon = 0, lat = 0;
        bool ok = head_ok;
        std::vector<double> vals;
        std::string values = l3;
        int at = 0; // values taken from `values`
        // Without a point l3 is already the first value line and is used from place 0. With one it
        // holds the coordinates, and `at` = 10 marks the value line as used up, so the loop reads
        // a new one first.
        if (l3.substr(0, 20).find('.') != std::string::npos) {
            ok = ok && real_at(l3, 1, 10, lon) && real_at(l3, 11, 10, lat);
            values.clear();
            at = 10;
        }
        bool ended = false;
        for (int k = 0; head_ok && k < n; ++k) {
            if (at == 10) {
                if (!f.next(values)) {
                    ended = true;
                    break;
                }
                at = 0;
            }
            double w = 0;
            // Place 0 is columns 4-8, place 9 columns 76-80. A value that does not read is still
            // pushed, as 0, to keep the count going; `ok` then drops the whole series and holds
            // the message to one.
            if (!real_at(values, 4 + 8 * at, 5, w) && ok) {
                bad_line(f);
                ok = false;
            }
            vals.push_back(w);
            ++at;
        }
        // The unfinished series is dropped, but those gathered before it are still stored and
        // written.
        if (ended)
            break;
        if (!head_ok || !ok) {
            if (!head_ok)
                bad_line(f.name(), head);
            continue;
        }
        // Worked out from the header's full count before any value is dropped below, so losing the
        // last value does not shift the first year.
        int first = last - n + 1;
        // This set loses its last value, and its first too when that is above 9990. With 100 rings
        // ending in 1980, the years 1881-1980 become 1881-1979, or 1882-1979 when both go.
        if (denmark && !vals.empty()) {
            vals.pop_back();
            --last;
            if (!vals.empty() && vals.front() > 9990) {
                vals.erase(vals.begin());
                ++first;
            }
        }
        // Reached with a ring count of 0 or less, or when the trimming took everything; it also
        // keeps the mean below from dividing by zero.
        if (vals.empty()) {
            bad_line(f.name(), head);
            continue;
        }
        if (static_cast<int>(trees.size()) >= max_series()) {
            ++extra;
            continue;
        }
        Tree t;
        t.name = core::rtrim(core::str_field(l1, 1, 8));
        t.fy = first;
        double sum = 0;
        for (double w : vals) {
            t.add(w / 100.0);
            sum += w / 100.0;
        }
        // Numbers the series kept, so the table has no gaps where one was left out.
        const int k = static_cast<int>(trees.size()) + 1;
        rows.push_back(core::fmt_i(k, 4) + "  " + core::pad(core::str_field(l1, 1, 8), 8) +
                       core::fmt_i(t.fy, 6) + core::fmt_i(t.ly(), 6) + core::fmt_i(t.n(), 6) +
                       core::fmt_f(sum / t.n(), 8, 2) + core::fmt_f(lon, 8, 2) + core::fmt_f(lat, 8, 2) +
                       "  " + core::pad(core::str_field(l2, 1, 8), 8) + "  " +
                       core::fmt_a(core::rtrim(core::str_field(l1, 31, 20)), 20));
        trees.push_back(std::move(t));
    }
    if (extra > 0)
        over_limit(input, "series", extra, max_series());
    // A set that opened but gave no series still gets its table, with the heading row alone.
    study::write_lines(table, rows);
    store_trees(trees);
    stand::write_compact(compact, x);
    stand::write_raw(new_ext(compact, 3, "raw"), x);
}

} // namespace

void read_gottingen() {
    struct Set {
        const char* input;
        const char* stem;
    };
    // The order matters: the loop below picks out the Denmark set, with its trimming, by its index
    // 2.
    constexpr Set kSets[9] = {{"q/q___euro.!oj", "q/Belfast"},     {"se/se__euro.!oj", "se/Sheffield"},
                              {"cph/c___euro.!oj", "cph/Denmark"}, {"ee/ee__euro.!oj", "ee/London"},
                              {"g/g___euro.!oj", "g/Gottingen"},   {"h/h___euro.!oj", "h/Hamburg"},
                              {"ls/ls__euro.!oj", "ls/Sweden"},    {"nl/nl_euro.!oj", "nl/Netherlands"},
                              {"pp/pp__euro.!oj", "pp/Poland"}};
    const std::string dir = "../../treerings/EUROPE OAK/";
    for (int s = 0; s < 9; ++s)
        gottingen_set(dir + kSets[s].input, dir + kSets[s].stem + ".com", dir + kSets[s].stem + ".txt",
                      s == 2);
}

// Collects header lines into h until "DATA", then reads that many values and starts a fresh
// header. Length and date lines may come in either order.
void read_tegeloak() {
    const std::string dir = "../../treerings/EUROPE OAK/tegel/", input = dir + "tegel08orig.fh";
    // Marks a year not yet known; 0 would not do, as it could be read as a year.
    constexpr int kUnknown = -999999;
    Lines f;
    if (!f.open(input))
        return;
    std::vector<Tree> trees;
    std::vector<std::string> rows;
    std::string line;
    int k = 0, extra = 0;
    // One series: header lines up to its "DATA" line, then its values.
    struct Head {
        int first = kUnknown, last = kUnknown, n = 0;
        bool have_n = false, have_date = false;
        std::string key, tree;
        int line = 0;
    } h;
    bool more = f.next(line);
    while (more) {
        const std::string text = core::cut(line, 32);
        const std::string tag = core::str_field(text, 1, 4);
        if (h.line == 0)
            h.line = f.line();
        bool bad = false;
        if (tag == "KeyC") {
            h.key = core::str_field(text, 9, 10);
        } else if (tag == "Tree") {
            h.tree = core::str_field(text, 8, 10);
        } else if (tag == "Leng") {
            bad = !int_at(text, 8, 4, h.n);
            h.have_n = !bad;
            // The length completes whichever end is known. A begin of 1500 and a length of 120
            // give a last year of 1619.
            if (h.have_n && h.first != kUnknown)
                h.last = h.first + h.n - 1;
            else if (h.have_n && h.last != kUnknown)
                h.first = h.last - h.n + 1;
        } else if (text.starts_with("DateBegin=") || text.starts_with("DateEnd=")) {
            const bool begin = text.starts_with("DateBegin=");
            int y = 0;
            bad = !int_at(text, begin ? 11 : 9, 6, y);
            if (!bad) {
                h.have_date = true;
                (begin ? h.first : h.last) = y;
                // The date line read last decides. With no length yet the other end is cleared, so
                // begin 1500, then end 1620, then length 120 give 1501-1620 and not a mixture of
                // the two dates.
                if (h.have_n)
                    (begin ? h.last : h.first) = begin ? y + h.n - 1 : y - h.n + 1;
                else
                    (begin ? h.last : h.first) = kUnknown;
            }
        } else if (tag == "DATA") {
            // Counts series left out as well, so the names follow the order in the input: if the
            // second is dropped, TEG0001 is followed by TEG0003.
            ++k;
            Tree t;
            // When this is false no values are read here; the data lines then pass through the
            // header loop, which ignores lines without a known tag.
            bool ok = h.have_n && h.have_date && h.n > 0 && h.first != kUnknown;
            double sum = 0;
            int present = 0;
            for (int j = 0; ok && j < h.n; ++j) {
                // A new line is needed at every tenth value, each value having 6 columns.
                if (j % 10 == 0 && !f.next(line)) {
                    bad_line(f.name(), f.line() + 1);
                    ok = false;
                    more = false;
                    break;
                }
                double v = 0;
                if (!real_at(line, 1 + 6 * (j % 10), 6, v)) {
                    bad_line(f);
                    ok = false;
                }
                // A negative value is still handed to add, flagged false, and is left out of the
                // mean.
                t.add(v / 100.0, v >= 0);
                if (v >= 0) {
                    sum += v / 100.0;
                    ++present;
                }
            }
            if (!h.have_n || !h.have_date || h.n <= 0 || h.first == kUnknown)
                stand::out_err(input + " line " + std::to_string(f.line()) +
                               ": series without length, dates or data - left out");
            if (ok && static_cast<int>(trees.size()) >= max_series()) {
                ++extra;
                ok = false;
            }
            if (ok) {
                char name[16];
                // Four digits and the closing blank make 8 characters up to k = 9999; even the
                // largest int fits the 16 bytes.
                std::snprintf(name, sizeof name, "TEG%04d ", k);
                t.name = name;
                t.fy = h.first;
                rows.push_back(core::fmt_i(k, 4) + "  " + core::pad(t.name, 8) + core::fmt_i(t.fy, 6) +
                               core::fmt_i(t.ly(), 6) + core::fmt_i(t.n(), 6) +
                               core::fmt_f(present > 0 ? sum / present : 0.0, 8, 2) + "  " +
                               core::pad(h.key, 10) + "  " + core::pad(h.tree, 10));
                trees.push_back(std::move(t));
            }
            // Without the reset, a series lacking its own length or date would take over those of
            // the one before.
            h = Head{};
        }
        // A header line that does not read is reported and passed over; whether the series
        // survives is settled at its "DATA" line.
        if (bad)
            stand::out_err("Read " + core::rtrim(text));
        if (more)
            more = f.next(line);
    }
    if (extra > 0)
        over_limit(input, "series", extra, max_series());
    study::write_lines(dir + "tegel.txt", rows);
    store_trees(trees);
    stand::write_compact(dir + "tegel.com", x);
    stand::write_raw(dir + "tegel.raw", x);
}

} // namespace plot
