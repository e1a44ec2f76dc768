#include "crossdater/trw.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "crossdater/store.h"
#include "crossdater/writers.h"
#include "series/names.h"
#include "series/raw_format.h"
#include "series/warn.h"

namespace vimoutil {

namespace {

constexpr const char* kControl = "TRW.fil";
constexpr int kNameLines = 10000;
constexpr int kNameWidth = 40;
constexpr int kLastYear = 2009; // a series whose first record has year 0 ends here
constexpr int kYearMax = 9999;  // years the Tucson layout holds (4 columns, column 8 the sign)

bool trw_exists(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec);
}

// The next line without its CR; false at the end of the file (or on a read error).
bool get_line(rawfmt::TextFile& in, std::string& line) {
    int status = 0;
    return rawfmt::read_line(in, line, status);
}

// Trimmed first `width` characters of every line of `file` from line `from` on (none when it
// cannot be read).
std::vector<std::string> listed_names(const char* file, int from, int width) {
    std::vector<std::string> r;
    rawfmt::TextFile in;
    std::string line;
    if (!in.open(file))
        return r;
    for (int l = 1; get_line(in, line); ++l)
        if (l >= from)
            r.push_back(core::trim(core::cut(line, width)));
    return r;
}

} // namespace

std::string trw_id(std::string_view name) {
    const std::string t = core::trim(name);
    const auto slash = t.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string id;
    if (t.size() < 5)
        id = t.substr(std::min(start, t.size()));
    else if (t.size() - 4 > start)
        id = t.substr(start, t.size() - 4 - start);
    return core::pad(core::cut(id, vimodata::kId), vimodata::kId);
}

int read_trw() {
    using namespace vimodata;
    if (!trw_exists(kControl)) {
        core::message("TRW.fil does not exist: write the output file's name on its first line and the "
                      "ring-measuring files one a line after it");
        return 0;
    }
    rawfmt::TextFile in;
    errno = 0;
    if (!in.open(kControl)) {
        ios = errno != 0 ? errno : EACCES;
        core::io_error("Open", kControl, ios);
        return 0;
    }
    std::string line;
    if (!get_line(in, line)) {
        ios = -1;
        core::io_error("Read1", kControl, ios);
        return 0;
    }
    const std::string output = core::rtrim(core::cut(line, kLabel));
    // The output may not replace one of the files it is made from or a listed data file.
    for (const auto* list : {"Vimo.fil", kControl}) {
        const auto names =
            listed_names(list, list == kControl ? 2 : 1, list == kControl ? kNameWidth : kLabel);
        if (std::find(names.begin(), names.end(), core::trim(output)) != names.end()) {
            core::message("Output " + core::trim(output) + " is named in " + list + ", not written");
            return 0;
        }
    }
    // An existing output that no import of this run wrote is replaced on the second click, asked
    // before the measuring files are read, so that what they say is said once.
    if (!stand::may_replace(output, "Read TRW"))
        return 0;

    // Series go after the working copies.
    ad(nd + 2) = ad(nd + 1) + yr(nd + 1);
    ad(nd + 3) = ad(nd + 2) + yr(nd + 2);
    const int first_slot = nd + 3;
    int k = first_slot - 1;
    std::vector<std::string> sources; // the measuring file of each series imported
    for (int l = 1; l <= kNameLines && get_line(in, line); ++l) {
        const std::string name = core::trim(core::cut(line, kNameWidth));
        if (name.empty())
            continue;
        if (!trw_exists(name)) {
            core::message(name + " does not exist");
            continue;
        }
        rawfmt::TextFile m;
        errno = 0;
        if (!m.open(name)) {
            ios = errno != 0 ? errno : EACCES;
            core::io_error("Open", name, ios);
            continue;
        }
        if (k + 1 > kSlots) {
            core::message("Too many series to import, max=" + std::to_string(kSlots - first_slot + 1));
            return 0;
        }
        const int s = k + 1;
        int n = 0, first = 0, gaps = 0;
        bool failed = false;
        // Ring n + 1 at the next pool position; false (shown) when the pool is full.
        auto put = [&](double w, bool measured) {
            const int p = ad(s) + n;
            if (p > kPool) {
                core::message("Too many rings to import, max=" + std::to_string(kPool));
                return false;
            }
            ++n;
            xok(p) = measured ? 1 : 0;
            x(p) = measured ? w : -9.99;
            tx(p) = ax(p) = 1.0;
            return true;
        };
        std::string rec;
        for (int line_no = 1; get_line(m, rec); ++line_no) {
            if (core::trim(rec).empty())
                continue;
            int year = 0;
            double w = 0.0;
            if (!core::try_int_field(rec, 15, 6, year) || !core::try_real_field(rec, 21, 7, w, 3)) {
                // The series ends here, with its message; nothing is written for it.
                ios = EINVAL;
                core::io_error("Read2", name, ios);
                failed = true;
                break;
            }
            if (year < -kYearMax || year > kYearMax) {
                core::message(name + " - record of year " + std::to_string(year) +
                              " not imported: years run -" + std::to_string(kYearMax) + " to " +
                              std::to_string(kYearMax));
                continue;
            }
            if (n == 0)
                first = year;
            // A year repeated or out of order would put every later ring a year late.
            if (first != 0 && n > 0 && year < first + n) {
                core::message(name + " line " + std::to_string(line_no) + " - year " + std::to_string(year) +
                              " repeated or out of order, record not imported");
                continue;
            }
            // Years between records that are not there are missing rings (known years only).
            if (first != 0 && n > 0 && year > first + n) {
                const int missing = year - first - n;
                gaps += missing;
                for (int g = 0; g < missing; ++g)
                    if (!put(0.0, false))
                        return 0;
            }
            if (!put(w, w >= 0.0))
                return 0;
        }
        if (failed)
            continue;
        if (n == 0) {
            core::message(name + " - no rings, not imported");
            continue;
        }
        if (gaps > 0)
            core::message(name +
                          " - years without a record, imported as missing rings: " + std::to_string(gaps));
        k = s;
        nam(k) = trw_id(name);
        sources.push_back(name);
        yr(k) = n;
        if (first != 0) {
            fy(k) = first;
            ly(k) = first + n - 1;
        } else {
            ly(k) = kLastYear;
            fy(k) = kLastYear - n + 1;
        }
        ad(k + 1) = ad(k) + n;
    }
    const int count = k - first_slot + 1;
    if (count == 0) {
        core::message("No ring-measuring file of TRW.fil imported: " + output + " not written");
        return 0;
    }
    OutFile out;
    if (!out.open(output, false, "OpenW"))
        return 0;
    // Ids made from the files' names that would repeat (names alike in their first 8 characters,
    // or one name in two folders) are made unique, said with the file each series came from.
    std::vector<rawfmt::NameField> ids;
    std::vector<int> slots;
    for (int j = first_slot; j <= k; ++j) {
        slots.push_back(j);
        ids.push_back({core::rtrim(nam(j)), kId, true, sources[static_cast<std::size_t>(j - first_slot)]});
    }
    const std::vector<rawfmt::Renamed> made = rawfmt::unique_names(ids);
    for (const rawfmt::Renamed& r : made)
        nam(first_slot + static_cast<int>(r.field)) = core::pad(r.now, kId);
    std::vector<rawfmt::Renamed> written_ids; // both lists said once the file is in place
    write_rrecs(slots, out, output, &written_ids);
    const bool written = out.ok();
    ios = 0;
    out.close();
    if (!written || ios != 0)
        return 0;
    rawfmt::say_renamed(output + " - ids made from file names that would repeat made unique", made);
    say_ids(output, written_ids);
    stand::note_saved(output);
    core::message("Imported " + std::to_string(count) + " series into " + output);
    return count;
}

} // namespace vimoutil
