/*
 * Reads the raw data files of the list file through the shared store, one at a time, and prints a
 * table of their cores in one of two sort orders. Because the store is emptied for each file,
 * gather condenses every core it takes into a Core record before the next file is read. Each
 * listing then sorts the records, formats them as text fields, blanks what repeats from the row
 * above and hands the rows to write.
 */
#include "reports/listings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "reports/report_names.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"

namespace rfigs {

namespace {

struct Core {
    std::string name; // 12 characters
    // Index into cnam, not a name, so the list of names must stay unchanged until the rows are
    // built.
    int file;
    int fy, ly, rings, missing;
    double pith; // cm
    double sum;  // mm
};

// The cores of every list file, at most 20000; files counts the files read completely. The
// limit is told with the message padded to `width` characters.
std::vector<Core> gather(int& files, int width) {
    using namespace detdata;
    std::vector<Core> t;
    files = 0;
    for (int f = 1; f <= nfil; ++f) {
        empty_store();
        stand::read_rft(cnam(f));
        for (int i = 1; i <= nc; ++i) {
            // Tested before a core is added, so exactly 20000 cores raise no message. The early
            // return skips ++files: the file being read is not counted, though its cores gathered
            // so far stay in the list.
            if (static_cast<int>(t.size()) >= kMaxCores) {
                std::string m = "Max cores";
                m += core::fmt_i(kMaxCores, 6);
                m += " exceeded";
                stand::out_err(core::pad(m, width));
                return t;
            }
            Core c{core::pad(nam(i), 12), f, fy(i), ly(i), yr(i), 0, pthr(i) / 10.0, 0.0};
            for (int k = 1; k <= yr(i); ++k) {
                const int p = ring_pos(i, k);
                // Only rings with status 1 enter the sum; the value stored for another ring is
                // left out and the ring just counted.
                if (xok(p) == 1)
                    c.sum += x(p);
                else
                    ++c.missing;
            }
            t.push_back(c);
        }
        ++files;
    }
    return t;
}

// A field of a listing row: its text, blanked when `blank`.
std::string field(const std::string& text, bool blank) {
    return blank ? std::string(text.size(), ' ') : text;
}

// Writes a listing: the opening lines, then the rows. A failed open ends it.
void write(const std::string& fname, int files, int cores, const std::string& heading,
           const std::vector<std::string>& rows) {
    stand::OutFile out;
    if (!out.open(fname, false, "Open"))
        return;
    // The && chain stops at the first failed put, and ok then keeps the row loop from starting.
    bool ok = out.put(std::string("Files = ") + core::fmt_i(files, 4) + "  Trees = " + core::fmt_i(cores, 6),
                      "Write", fname) &&
              out.put("", "Write", fname) && out.put(heading, "Write", fname) && out.put("", "Write", fname);
    for (std::size_t r = 0; ok && r < rows.size(); ++r)
        ok = out.put(rows[r], "Write", fname);
    out.close("Write", fname);
}

} // namespace

void list_coren() {
    using namespace detdata;
    int files = 0;
    std::vector<Core> t = gather(files, 103);
    // Capitals in the first eight characters make abc01a and ABC01A sort and compare as one name;
    // characters 9 to 12 keep their case and still tell names apart.
    for (Core& c : t)
        c.name = core::upper(c.name.substr(0, 8)) + c.name.substr(8);
    std::stable_sort(t.begin(), t.end(), [](const Core& a, const Core& b) { return a.name < b.name; });
    const auto fields = [](const Core& c) {
        return std::vector<std::string>{core::fmt_i(c.fy, 6), core::fmt_i(c.ly, 6),
                                        c.missing == 0 ? std::string(5, ' ') : core::fmt_i(c.missing, 5),
                                        core::fmt_f(c.pith, 6, 1), core::fmt_f(c.sum / 10.0, 10, 3)};
    };
    std::vector<std::string> rows;
    rows.reserve(t.size());
    std::vector<std::string> prev;
    for (std::size_t r = 0; r < t.size(); ++r) {
        const Core& c = t[r];
        const std::vector<std::string> f = fields(c);
        const bool same = r > 0 && t[r - 1].name == c.name;
        std::string line = field(core::cut(c.name, 8), same);
        // In the first row same is false, so the empty prev is not indexed. The formatted text is
        // compared, so sums that print alike are blanked even if they differ in later decimals.
        for (std::size_t k = 0; k < f.size(); ++k)
            line += field(f[k], same && f[k] == prev[k]);
        line += "  ";
        line += core::pad(cnam(c.file), 60);
        rows.push_back(core::pad(line, 103));
        // Keeps the full text, not the blanked one, so a third equal row is blanked as well.
        prev = f;
    }
    write("core_names.prn", files, static_cast<int>(t.size()),
          "Name     Start   End Miss  Pith Sum Rings  File Name", rows);
}

void list_corey() {
    using namespace detdata;
    int files = 0;
    std::vector<Core> t = gather(files, 100);
    std::stable_sort(t.begin(), t.end(), [](const Core& a, const Core& b) {
        if (a.fy != b.fy)
            return a.fy < b.fy;
        if (a.rings != b.rings)
            return a.rings < b.rings;
        return a.sum < b.sum;
    });
    const auto fields = [](const Core& c) {
        return std::vector<std::string>{core::fmt_i(c.fy, 6), core::fmt_i(c.ly, 6), core::fmt_f(c.pith, 6, 1),
                                        core::fmt_f(c.sum, 10, 3)};
    };
    std::vector<std::string> rows;
    rows.reserve(t.size());
    std::vector<std::string> prev;
    for (std::size_t r = 0; r < t.size(); ++r) {
        const Core& c = t[r];
        const std::vector<std::string> f = fields(c);
        const bool same = r > 0 && t[r - 1].fy == c.fy && t[r - 1].rings == c.rings;
        std::string line = core::pad(core::cut(c.name, 8), 8);
        for (std::size_t k = 0; k < f.size(); ++k)
            line += field(f[k], same && f[k] == prev[k]);
        line += "  ";
        line += core::pad(cnam(c.file), 60);
        // 8 + 6 + 6 + 6 + 10 + 2 + 60 gives 98 characters, so two blanks end the row.
        rows.push_back(core::pad(line, 100));
        prev = f;
    }
    write("core_year.prn", files, static_cast<int>(t.size()),
          "Name     Start   End  Pith Sum Rings  File Name", rows);
}

} // namespace rfigs
