#include "crossdater/writers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "crossdater/files.h"
#include "crossdater/readers.h"
#include "crossdater/store.h"
#include "series/crn_write.h"
#include "series/names.h"
#include "series/warn.h"

namespace vimoutil {

namespace {

constexpr int kTucsonMissing = rawfmt::kMissing; // Tucson and Heidelberg layouts
constexpr int kCompactMissing = -999;
constexpr int kNoYear = rawfmt::kNoData; // chronology files: a year without data

using rawfmt::decade_of;

constexpr std::string_view kClamped = "values clamped to fit their fields";

// v limited to lo .. hi; out counts a value that had to be limited under `what` (said once
// when the file closes, with the count).
long long fit(long long v, long long lo, long long hi, OutFile& out, std::string_view what = kClamped) {
    bool clamped = false;
    v = rawfmt::fit(v, lo, hi, clamped);
    if (clamped)
        out.changed(what);
    return v;
}

// Ring j of slot k in thousandths of a millimetre, or `missing` when it was not measured.
long long ring_value(int k, int j, int missing) {
    const int p = vimodata::ring_pos(k, j);
    return vimodata::xok(p) != 0 ? core::nint(vimodata::x(p) * 1000.0) : missing;
}

// Ring j of slot k as the Tucson and Heidelberg layouts write it (0.001 mm, -9990 missing): a
// measured ring that would read back as the end marker (-9999) or the missing-ring code is
// moved one unit toward 0, counted in `out`.
long long thousandths(int k, int j, OutFile& out) {
    const int p = vimodata::ring_pos(k, j);
    if (vimodata::xok(p) == 0)
        return kTucsonMissing;
    long long v = core::nint(vimodata::x(p) * 1000.0);
    if (v == rawfmt::kEnd001) {
        out.changed("values of -9999, the end marker, written as -9998");
        ++v;
    } else if (v == kTucsonMissing) {
        out.changed("values of -9990, the missing-ring code, written as -9989");
        ++v;
    }
    return fit(v, -99999, 999999, out);
}

// The 8-character id of slot k.
std::string id_of(int k) { return core::pad(vimodata::nam(k), vimodata::kId); }

// What Save Crn wrote: the chronology of the current entry and its years.
std::string saved_crn(const std::string& file) {
    using namespace vimodata;
    const int c = cf;
    std::string said = "Saved the chronology of " + core::rtrim(cnam(c)) + " to " + file;
    if (cyr(c) > 0)
        said += ": " + std::to_string(cfy(c)) + " to " + std::to_string(cfy(c) + cyr(c) - 1);
    return said;
}

} // namespace

OutFile::OutFile() : rawfmt::OutFile([]() -> int& { return vimodata::ios; }, report()) {}

// ---- record writers

namespace {

// The id series k leaves with in a Tucson line: column 8 carries a year's sign, so a "-" there
// is written "_", and lines of years before -999 take it for the sign, so a series with no line
// after -1000 keeps 7 characters of its id. `width` gets the characters it may hold.
std::string tucson_id(int k, int& width) {
    using namespace vimodata;
    const int last_line = std::max(fy(k), rawfmt::decade_of(fy(k) + yr(k)));
    width = last_line < -999 ? 7 : kId;
    return core::rtrim(core::cut(rawfmt::name_field(id_of(k), kId, 8), width));
}

// Series k's lines under `id`; what was changed to fit the file is counted.
void write_rrec_as(int k, const std::string& id, OutFile& out) {
    using namespace vimodata;
    if (rawfmt::name_field(id_of(k), kId, 8) != id_of(k))
        out.changed("ids with \"-\" as 8th character written with \"_\"");
    const int last_line = std::max(fy(k), rawfmt::decade_of(fy(k) + yr(k)));
    if (last_line < -999 && core::rtrim(id_of(k)).size() > 7)
        out.changed("ids cut to 7 characters (series ending before -999)");
    else if (fy(k) < -999 && core::rtrim(id_of(k)).size() > 7 && id.size() <= 7)
        out.changed("ids cut to 7 characters (series across -999 alike in their first 7)");
    rawfmt::tucson_series(
        id, fy(k), yr(k), [&](int j) { return thousandths(k, j, out); },
        [&](const std::string& line) { return out.put(line, "Write", out.name()); });
}

} // namespace

void write_rrec(int k, OutFile& out) {
    int width = 0;
    write_rrec_as(k, tucson_id(k, width), out);
}

namespace {

// Series k's Heidelberg block under `id`.
void write_hrec_as(int k, const std::string& id, OutFile& out) {
    using namespace vimodata;
    rawfmt::heidel_series(
        id, ly(k), yr(k), [&](int j) { return thousandths(k, j, out); },
        [&](const std::string& line, bool) { return out.put(line, "Write ", out.name()); });
}

// Series k's compact header and values under `id`.
void write_crec_as(int k, const std::string& id, OutFile& out) {
    using namespace vimodata;
    const int n = yr(k);
    // Thousandths fit 4 columns up to 9.999 mm; a series with a wider ring is written in
    // hundredths, exponent -2.
    bool hundredths = false;
    for (int j = 1; j <= n && !hundredths; ++j)
        hundredths = ring_value(k, j, 0) > 9999;
    auto value = [&](int j) -> long long {
        const int p = ring_pos(k, j);
        return xok(p) != 0 ? fit(core::nint(x(p) * (hundredths ? 100.0 : 1000.0)), 0, 9999, out)
                           : kCompactMissing;
    };
    rawfmt::compact_series(id, fy(k), n, hundredths ? -2 : 0, "(19F4.0)", 19, 4, value,
                           [&](const std::string& line, bool) { return out.put(line, "Write", out.name()); });
}

} // namespace

void write_hrec(int k, OutFile& out) { write_hrec_as(k, id_of(k), out); }

void write_crec(int k, OutFile& out) { write_crec_as(k, id_of(k), out); }

// ---- files

std::string rww_name(std::string_view listed) {
    const std::string s = core::rtrim(listed);
    const int len = static_cast<int>(s.size());
    const auto slash = s.find_last_of("/\\");
    const int own = slash == std::string::npos
                        ? 1
                        : static_cast<int>(slash) + 2; // first character of the file's own name
    auto dot_at = [&](int q) { return q >= own && q <= len && s[static_cast<std::size_t>(q - 1)] == '.'; };
    for (int q : {len - 1, len - 2, len - 3})
        if (dot_at(q))
            return core::cut(s.substr(0, static_cast<std::size_t>(q)) + "RWW", vimodata::kLabel);
    if (dot_at(len - 4))
        return core::cut(s.substr(0, static_cast<std::size_t>(len - 4)) + "RWW", vimodata::kLabel);
    return core::cut(s + ".RWW", vimodata::kLabel);
}

std::string work_source() {
    using namespace vimodata;
    return core::rtrim(!blank(rawsrc) ? rawsrc : cnam(cf));
}

std::string raw_output() { return rww_name(work_source()); }

bool later_than(const std::string& file, const std::string& than) {
    struct stat a {
    }, b{};
    if (::stat(file.c_str(), &a) != 0 || ::stat(than.c_str(), &b) != 0)
        return false;
    return a.st_mtim.tv_sec > b.st_mtim.tv_sec ||
           (a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec > b.st_mtim.tv_nsec);
}

std::string saved_at(const std::string& file) {
    struct stat st {};
    std::tm t{};
    if (::stat(file.c_str(), &st) != 0 || ::localtime_r(&st.st_mtim.tv_sec, &t) == nullptr)
        return "";
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &t) > 0 ? std::string(text) : std::string();
}

void say_ids(const std::string& name, const std::vector<rawfmt::Renamed>& made) {
    rawfmt::say_renamed(name + " - ids that would repeat as written made unique", made);
}

bool alike(const rawfmt::ParsedSeries& a, const rawfmt::ParsedSeries& b) {
    if (a.first != b.first || a.mm.size() != b.mm.size())
        return false;
    for (std::size_t j = 0; j < a.mm.size(); ++j) {
        const bool measured = a.mm[j] >= 0.0;
        if (measured != (b.mm[j] >= 0.0) ||
            (measured && core::nint(a.mm[j] * 1000.0) != core::nint(b.mm[j] * 1000.0)))
            return false;
    }
    return true;
}

bool same_series(int k, const rawfmt::ParsedSeries& s) {
    using namespace vimodata;
    rawfmt::ParsedSeries core_k;
    core_k.name = core::rtrim(nam(k));
    core_k.first = fy(k);
    for (int j = 1; j <= yr(k); ++j) {
        const int p = ring_pos(k, j);
        core_k.mm.push_back(xok(p) != 0 ? x(p) : -1.0);
    }
    return alike(core_k, s);
}

namespace {

// Whether `held` (an id as Vimo reads it back) names series slot k: its own id, or the id the
// Tucson layout writes it under.
bool names_slot(const std::string& held, int k) {
    int width = 0;
    return held == core::rtrim(vimodata::nam(k)) || held == tucson_id(k, width);
}

// Whether `held` (an id as Vimo reads it back) names a core deleted since the cores were read.
bool names_deleted(const std::string& held) {
    const std::vector<std::string>& d = vimodata::deleted_ids;
    return std::find(d.begin(), d.end(), held) != d.end();
}

// The years and rings of a version of a core: "1713-1990, 278 rings".
std::string span_of(int first, std::size_t rings) {
    if (rings == 0)
        return "no rings";
    return std::to_string(first) + "-" + std::to_string(first + static_cast<long long>(rings) - 1) + ", " +
           std::to_string(rings) + (rings == 1 ? " ring" : " rings");
}

// "another <id> (<its years and rings>) than the one <what> (<core k's>)": series `h` of a file,
// another version of core k; ", other rings" where the years are alike.
std::string other_version(int k, const rawfmt::ParsedSeries& h, const std::string& what) {
    using namespace vimodata;
    const bool same_years = h.first == fy(k) && static_cast<long long>(h.mm.size()) == yr(k);
    return "another " + core::rtrim(nam(k)) + " (" + span_of(h.first, h.mm.size()) +
           (same_years ? ", other rings" : "") + ") than the one " + what + " (" +
           span_of(fy(k), static_cast<std::size_t>(std::max(yr(k), 0))) + ")";
}

// The series of `held` that is another version of core k: one of its id where none of its id is
// alike; nullptr when the file holds it alike or not at all.
const rawfmt::ParsedSeries* version_in(const std::vector<rawfmt::ParsedSeries>& held, int k) {
    const rawfmt::ParsedSeries* other = nullptr;
    for (const rawfmt::ParsedSeries& h : held)
        if (names_slot(h.name, k)) {
            if (same_series(k, h))
                return nullptr;
            if (other == nullptr)
                other = &h;
        }
    return other;
}

// "a, b, c", or the first five and "... (<n> in all)".
std::string id_list(const std::vector<std::string>& ids) {
    std::string text;
    const std::size_t shown = std::min<std::size_t>(ids.size(), rawfmt::kRepeatNames);
    for (std::size_t i = 0; i < shown; ++i)
        text += (i == 0 ? "" : ", ") + ids[i];
    if (ids.size() > shown)
        text += ", ... (" + std::to_string(ids.size()) + " in all)";
    return text;
}

// What Vimo's reader says of a file (series_in's problems: series it refuses or leaves unread,
// lines it reads otherwise than they stand), in its words: "Vimo's reader says of it: <words>";
// "" when it says nothing.
std::string reader_says(const std::vector<std::string>& problems) {
    std::string words;
    for (const std::string& p : problems)
        words += (words.empty() ? "" : "; ") + core::rtrim(p);
    return words.empty() ? "" : "Vimo's reader says of it: " + words;
}

// replace_drops of raw file `file`, whose series as Vimo reads them are `held`, `said` what its
// reader says of it.
std::string drops_of(const std::string& file, const std::vector<rawfmt::ParsedSeries>& held,
                     const std::vector<std::string>& said, const std::vector<int>& slots,
                     const std::vector<int>& moved) {
    if (held.empty()) // no raw series to lose (its count says so), but what its reader says
        return reader_says(said);
    std::vector<bool> matched(held.size(), false);
    // Takes the series of `held` that core k replaces, the first of its id not taken yet, and puts
    // its id in `years` or `rings` when its years or rings differ from k's; false when none is left.
    const auto compare = [&](int k, std::vector<std::string>& years, std::vector<std::string>& rings) {
        std::size_t i = 0;
        while (i < held.size() && (matched[i] || !names_slot(held[i].name, k)))
            ++i;
        if (i == held.size())
            return false;
        matched[i] = true;
        const rawfmt::ParsedSeries& h = held[i];
        if (h.first != vimodata::fy(k) || static_cast<long long>(h.mm.size()) != vimodata::yr(k))
            years.push_back(h.name);
        else if (!same_series(k, h))
            rings.push_back(h.name);
        return true;
    };
    std::vector<std::string> years, values, moved_years, moved_values, gone, deleted, back;
    std::vector<std::pair<int, std::string>> back_cores; // the cores of `back` and their ids
    // A core not found among the series read is one the file lacks only where its reader says
    // nothing of it: a series it leaves unread may be that core.
    for (int k : slots)
        if (!compare(k, years, values) && said.empty()) {
            back.push_back(core::rtrim(vimodata::nam(k)));
            back_cores.emplace_back(k, back.back());
        }
    // A core moved out leaves with the years and rings it has in memory: the file's copy of it is
    // lost where it differs from them; a core the file lacks costs it nothing.
    for (int k : moved)
        compare(k, moved_years, moved_values);
    for (std::size_t i = 0; i < held.size(); ++i)
        if (!matched[i])
            (names_deleted(held[i].name) ? deleted : gone).push_back(held[i].name);
    std::vector<std::string> parts;
    if (!years.empty())
        parts.push_back("the years of " + id_list(years));
    if (!values.empty())
        parts.push_back("the rings of " + id_list(values));
    if (!moved_years.empty())
        parts.push_back("the years of " + id_list(moved_years) + ", moved as in memory");
    if (!moved_values.empty())
        parts.push_back("the rings of " + id_list(moved_values) + ", moved as in memory");
    if (!gone.empty())
        parts.push_back(id_list(gone) + ", not loaded");
    if (!deleted.empty())
        parts.push_back(id_list(deleted) + ", deleted");
    if (!back.empty())
        parts.push_back(std::string(parts.empty() ? "" : "and ") + "puts back " + id_list(back) +
                        ", which it lacks");
    // Where the cores it lacks were moved to: another listed raw file holding them alike, or
    // holding another version of one, which both files then hold, each its own.
    if (!back.empty())
        for (int i = 1; i <= vimodata::nfil; ++i) {
            const std::string other = core::rtrim(vimodata::cnam(i));
            if (vimodata::rftype(i) < 1 || vimodata::rftype(i) > 3 || other == work_source() || other == file)
                continue;
            const std::vector<rawfmt::ParsedSeries> there_held = series_in(other);
            std::vector<std::string> there, versions;
            for (const auto& put : back_cores) {
                const int k = put.first;
                const std::string& id = put.second;
                if (const rawfmt::ParsedSeries* v = version_in(there_held, k); v != nullptr)
                    versions.push_back(other_version(k, *v, "put back"));
                else if (std::any_of(there_held.begin(), there_held.end(),
                                     [k](const rawfmt::ParsedSeries& h) { return names_slot(h.name, k); }))
                    there.push_back(id);
            }
            if (!there.empty())
                parts.push_back(other + " holds " + id_list(there));
            if (!versions.empty()) {
                std::string text;
                for (const std::string& v : versions)
                    text += (text.empty() ? "" : ", ") + v;
                parts.push_back(other + " holds " + text + ": " + file + " will hold the " +
                                (versions.size() == 1 ? "one" : "ones") + " put back, " + other + " its own");
            }
        }
    std::string drops;
    for (std::size_t i = 0; i < parts.size(); ++i)
        drops += (i == 0 ? "" : "; ") + parts[i];
    if (!drops.empty())
        drops = (years.empty() && values.empty() && moved_years.empty() && moved_values.empty() &&
                         gone.empty() && deleted.empty()
                     ? "replacing it "
                     : "replacing it loses ") +
                drops;
    if (const std::string says = reader_says(said); !says.empty())
        drops += (drops.empty() ? "" : "; ") + says;
    return drops;
}

} // namespace

std::string replace_drops(const std::string& file, const std::vector<int>& slots,
                          const std::vector<int>& moved) {
    std::vector<std::string> said;
    const std::vector<rawfmt::ParsedSeries> held = series_in(file, &said);
    return drops_of(file, held, said, slots, moved);
}

namespace {

// The ids of `held`, a raw file's series as Vimo's readers read them (series_in).
std::vector<std::string> ids_of(const std::vector<rawfmt::ParsedSeries>& held) {
    std::vector<std::string> ids;
    for (const rawfmt::ParsedSeries& h : held)
        ids.push_back(h.name);
    return ids;
}

// The ids of those of `held` with Tucson lines of years before -999 (from a first year of -1000
// or before), as those lines hold them: 7 characters, each once.
std::vector<std::string> early_ids_of(const std::vector<rawfmt::ParsedSeries>& held) {
    std::vector<std::string> ids;
    for (const rawfmt::ParsedSeries& h : held) {
        const std::string id = core::rtrim(core::cut(h.name, 7));
        if (h.first <= -1000 && !id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

// Writes the records of `slots` to `out` (opened as `name`), a file that already holds the series
// `held` (their ids as read back; `held_early` the ids of its Tucson lines before -1000). An id
// that the layout changes (Tucson: tucson_id) or that repeats one of `held` is made unique by the
// one name rule against `held` and the other ids written; `held` keep theirs. The ids made are
// said with the file (say_ids), or go to `made_ids` when given, for the caller to say once the
// file is in place.
bool write_records(const std::vector<int>& slots, void (*record)(int, OutFile&), OutFile& out,
                   const std::string& name, const std::vector<std::string>& held = {},
                   std::vector<rawfmt::Renamed>* made_ids = nullptr,
                   const std::vector<std::string>& held_early = {}) {
    using namespace vimodata;
    std::vector<rawfmt::NameField> ids;
    for (const std::string& h : held)
        ids.push_back({h, kId, false, h});
    // Tucson lines of years before -999 hold 7 characters of an id: series with such lines whose
    // first 7 are alike would write alike there, so a series of them that goes on past -999 keeps
    // 7 characters too, made unique with the others.
    std::vector<std::string> early = held_early; // first 7 characters of the series with lines before -999
    if (record == write_rrec)
        for (int k : slots)
            if (fy(k) < -999)
                early.push_back(core::rtrim(core::cut(rawfmt::name_field(id_of(k), kId, 8), 7)));
    for (int k : slots) {
        const std::string own = core::rtrim(id_of(k));
        int width = kId;
        std::string id = record == write_rrec ? tucson_id(k, width) : own;
        if (record == write_rrec && fy(k) < -999 && width > 7) {
            const std::string seven = core::rtrim(core::cut(id, 7));
            if (std::count(early.begin(), early.end(), seven) > 1) {
                width = 7;
                id = seven;
            }
        }
        const bool repeats = std::find(held.begin(), held.end(), id) != held.end();
        ids.push_back({id, width, id != own || repeats, own});
    }
    const std::vector<rawfmt::Renamed> made = rawfmt::unique_names(ids);
    auto id = ids.begin() + static_cast<std::ptrdiff_t>(held.size());
    for (int k : slots) {
        if (out.ok())
            (record == write_rrec   ? write_rrec_as
             : record == write_hrec ? write_hrec_as
                                    : write_crec_as)(k, id->name, out);
        ++id;
    }
    if (made_ids != nullptr)
        *made_ids = made;
    else
        say_ids(name, made);
    return out.ok();
}

} // namespace

void write_rrecs(const std::vector<int>& slots, OutFile& out, const std::string& file,
                 std::vector<rawfmt::Renamed>* made_ids) {
    write_records(slots, write_rrec, out, file, {}, made_ids);
}

bool hold_whole(const std::string& name, OutFile& out) {
    if (out.is_open())
        return true;
    {
        std::error_code ec;
        errno = 0;
        std::ifstream in(name, std::ios::binary);
        if (std::filesystem::is_directory(name, ec) || !in) {
            vimodata::ios = std::filesystem::is_directory(name, ec) ? EISDIR : (errno != 0 ? errno : ENOENT);
            core::io_error("Open", name, vimodata::ios);
            return false;
        }
    }
    // Held alone from before its text is read until it is in place: another save of it waits.
    return out.open_alone(name, false, "Open");
}

bool append_whole(const std::string& name, const std::vector<int>& slots, void (*record)(int, OutFile&),
                  OutFile& out, std::vector<rawfmt::Renamed>* made_ids,
                  std::vector<std::string>* held_alike) {
    std::string text;
    if (!hold_whole(name, out))
        return false;
    {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // The records end their lines as the file's first line does (CR LF or LF).
    const std::size_t lf = text.find('\n');
    out.crlf(lf != std::string::npos && lf > 0 && text[lf - 1] == '\r');
    // The file's text as it is up to its last line that holds more than blanks, which gets the
    // file's line end: blank lines at its end would end the file for a reader before the records
    // that follow.
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (last != std::string::npos)
        out.put(std::string_view(text).substr(0, text.find_first_of("\r\n", last)), "Write", name);
    // A core the file holds already under its id, with the same years and rings, is not added
    // again (under another id).
    const std::vector<rawfmt::ParsedSeries> held = series_in(name);
    std::vector<int> added;
    std::vector<std::string> alike;
    for (int k : slots) {
        const bool there = std::any_of(held.begin(), held.end(), [k](const rawfmt::ParsedSeries& h) {
            return names_slot(h.name, k) && same_series(k, h);
        });
        if (there)
            alike.push_back(core::rtrim(vimodata::nam(k)));
        else
            added.push_back(k);
    }
    if (held_alike != nullptr)
        *held_alike = alike;
    else
        say_alike(name, alike);
    // A Tucson series with lines before -999 holds 7 characters of its id there: an id written
    // that repeats those would read as that series.
    std::vector<std::string> ids = ids_of(held), early;
    if (record == write_rrec) {
        early = early_ids_of(held);
        ids.insert(ids.end(), early.begin(), early.end());
    }
    return write_records(added, record, out, name, ids, made_ids, early);
}

void say_alike(const std::string& name, const std::vector<std::string>& ids) {
    if (!ids.empty())
        core::message(name + " holds " + id_list(ids) +
                      " already with the same years and rings: not added again");
}

std::string rww_holds(const std::string& file, const std::vector<int>& slots, const std::vector<int>& moved) {
    std::vector<std::string> problems;
    const std::vector<rawfmt::ParsedSeries> held = series_in(file, &problems);
    std::string said = std::to_string(held.size()) + " series";
    if (const std::string at = saved_at(file); !at.empty())
        said += ", saved " + at;
    if (const std::string source = work_source(); later_than(file, source))
        said += ", later than " + source;
    if (const std::string drops = drops_of(file, held, problems, slots, moved); !drops.empty())
        said += "; " + drops;
    return said;
}

void note_deleted(int k) {
    int width = 0;
    for (const std::string& id : {core::rtrim(vimodata::nam(k)), tucson_id(k, width)})
        if (!names_deleted(id))
            vimodata::deleted_ids.push_back(id);
}

std::string other_versions(const std::string& file, const std::vector<int>& cores) {
    const std::vector<rawfmt::ParsedSeries> held = series_in(file);
    std::vector<std::string> versions;
    for (int k : cores)
        if (const rawfmt::ParsedSeries* v = version_in(held, k); v != nullptr)
            versions.push_back(other_version(k, *v, "moved"));
    if (versions.empty())
        return "";
    std::string text;
    for (const std::string& v : versions)
        text += (text.empty() ? "" : ", ") + v;
    const bool one = versions.size() == 1;
    return file + " holds " + text + ": " + file + " will hold both" + (one ? "" : " of each") + ", the " +
           (one ? "one moved under an id" : "ones moved under ids") + " made unique, and " + raw_output() +
           " neither";
}

stand::ReplaceAsk rww_ask(const std::vector<int>& moved) {
    const std::string source = work_source();
    std::vector<int> slots; // the cores the file is written with
    for (int k = 1; k <= vimodata::nc; ++k)
        if (std::find(moved.begin(), moved.end(), k) == moved.end())
            slots.push_back(k);
    return stand::ReplaceAsk{core::rtrim(vimodata::rawsrc), source, [slots, moved](const std::string& file) {
                                 return rww_holds(file, slots, moved);
                             }};
}

namespace {

// The record writer of the raw output layout chosen by buttons 111 (Tucson), 112 (Heidelberg)
// and 113 (compact).
void (*raw_record())(int, OutFile&) {
    using namespace vimodata;
    return b(112).hi != 0 ? write_hrec : b(113).hi != 0 ? write_crec : write_rrec;
}

// Writes the cores 1 .. nc but those of `skip` to `out`, opened as `name`; the ids made unique go
// to `made_ids` (write_records).
bool write_cores(const std::string& name, const std::vector<int>& skip, OutFile& out,
                 std::vector<rawfmt::Renamed>& made_ids) {
    using namespace vimodata;
    if (!out.open(name, false, "Open"))
        return false;
    void (*record)(int, OutFile&) = raw_record();
    std::vector<int> slots;
    for (int k = 1; k <= nc; ++k)
        if (std::find(skip.begin(), skip.end(), k) == skip.end())
            slots.push_back(k);
    return write_records(slots, record, out, name, {}, &made_ids);
}

} // namespace

namespace {

std::string nothing_moved(const std::string& name) {
    return name + ": nothing was moved; " + name + " and " + raw_output() + " are as they were";
}

} // namespace

bool hold_destination(const std::string& name, OutFile& to) {
    to.failure_text(nothing_moved(name));
    if (hold_whole(name, to))
        return true;
    if (!to.failed())
        core::message(nothing_moved(name)); // the destination could not be read
    return false;
}

bool move_write(const std::string& name, const std::vector<int>& slots, void (*record)(int, OutFile&),
                OutFile& to) {
    using namespace vimodata;
    const std::string source = raw_output();
    OutFile from;
    const std::string failed = nothing_moved(name);
    to.failure_text(failed);
    from.failure_text(failed);
    std::vector<rawfmt::Renamed> to_ids, from_ids; // said once both files are in place
    std::vector<std::string> alike;
    bool ok =
        append_whole(name, slots, record, to, &to_ids, &alike) && write_cores(source, slots, from, from_ids);
    // Both files are put in place together, or neither.
    ok = ok ? rawfmt::close_together({&to, &from}, "Rename") : (to.discard(), from.discard(), false);
    if (!ok) {
        if (!to.failed() && !from.failed())
            core::message(failed); // the destination could not be read
        return false;
    }
    say_alike(name, alike);
    say_ids(name, to_ids);
    say_ids(source, from_ids);
    stand::note_saved(source, work_source());
    return true;
}

void write_raw() {
    using namespace vimodata;
    const std::string name = raw_output();
    mtext(21) = core::pad(name, kLabel);
    if (!stand::may_replace(std::vector<std::string>{name}, "Save Raw", rww_ask()))
        return;
    OutFile out;
    void (*const record)(int, OutFile&) = raw_record();
    std::vector<rawfmt::Renamed> made_ids; // said once the file is in place
    bool written = write_cores(name, {}, out, made_ids);
    ios = 0;
    if (out.is_open())
        out.close();
    // A failure is said once, by the file (its error box, and what the earlier file holds once it
    // was opened), as every save of the three programs says it; the work stays unsaved.
    if (!written || ios != 0)
        return;
    say_ids(name, made_ids);
    unsaved = 0;
    stand::note_saved(name, work_source());
    std::string said = "Saved " + std::to_string(nc) + " series to " + name + " (" +
                       (record == write_rrec   ? "Tucson"
                        : record == write_hrec ? "Heidelberg"
                                               : "compact") +
                       ")";
    // A ring not measured (or inserted) has no width: the Tucson and Heidelberg layouts mark it
    // -9990, which a reader that does not know the mark takes for a width of -9.99 mm.
    if (record != write_crec) {
        int missing = 0;
        for (int k = 1; k <= nc; ++k)
            for (int j = 1; j <= yr(k); ++j)
                missing += xok(ring_pos(k, j)) == 0 ? 1 : 0;
        if (missing > 0)
            said += "; " + std::to_string(missing) + " missing/inserted ring" + (missing == 1 ? "" : "s") +
                    " written as " + std::to_string(kTucsonMissing);
    }
    core::message(said);
}

void write_ind() {
    if (vimodata::b(115).hi != 0)
        write_colcrn();
    else
        write_indcrn();
}

void write_indcrn() {
    using namespace vimodata;
    const std::string file = "Index.prn";
    const int c = cf;
    // A value its decade lines cannot hold is never clamped onto the missing code: the save is
    // refused and the column file named, which holds it.
    for (int j = 1; j <= std::clamp(cyr(c), 0, kYears); ++j) {
        if (num(j, c) <= 0)
            continue;
        const double w = crn(j, c) * 1000.0;
        if (!std::isfinite(w) || core::nint(w) < -999 || core::nint(w) > 9999) {
            core::message(file + " not written: " + core::rtrim(cnam(c)) +
                          " holds values beyond -0.999 to 9.999, which its decade lines cannot hold; "
                          "Column on saves Column.prn, which holds them");
            return;
        }
    }
    if (!stand::may_replace(file, "Save Crn"))
        return;
    OutFile out;
    if (!out.open(file, false, "Open"))
        return;
    const std::string name = core::pad(cnam(c), kLabel);
    if (!out.put(name, "Write", file))
        return;
    const int first = cfy(c), n = std::clamp(cyr(c), 0, kYears);
    const int d = first - decade_of(first);
    const int lines = (n + d) / 10 + 1;
    for (int l = 0; l < lines; ++l) {
        const int year = l == 0 ? first : decade_of(first) + 10 * l;
        std::string line = rawfmt::index_head(name, year);
        for (int s = 1; s <= 10; ++s) {
            const int j = 10 * l + s - d; // row of the bank column
            long long v = kNoYear, depth = 0;
            if (j >= 1 && j <= n) {
                depth = fit(num(j, c), 0, 999, out, "sample depths clamped to 0..999");
                if (num(j, c) > 0) {
                    v = fit(core::nint(crn(j, c) * 1000.0), -999, 9989, out,
                            "values of 9990 to 9999 (9990, the code of a year without data) written as 9989");
                    if (v == -999) { // the missing-value code
                        v = -998;
                        out.changed("values of -999, the missing-value code, written as -998");
                    }
                }
            }
            core::append_i(line, v, 4);
            core::append_i(line, depth, 3);
        }
        if (!out.put(line + "  IND", "Write", file))
            return;
    }
    ios = 0;
    out.close();
    if (ios == 0) {
        stand::note_saved(file);
        core::message(saved_crn(file));
        // Lines below -999 keep 5 columns of the site code (column 6 carries the year's sign).
        const std::string six = core::rtrim(rawfmt::name_field(name, 6, 6)),
                          five = core::rtrim(core::cut(six, 5));
        if (decade_of(first) < -999 && six != five)
            for (const std::string& line : rawfmt::renamed_lines(stand::site_cut_head(file), {{six, five}}))
                core::message(line);
    }
}

void write_colcrn() {
    using namespace vimodata;
    const std::string file = "Column.prn";
    if (!stand::may_replace(file, "Save Crn"))
        return;
    OutFile out;
    if (!out.open(file, false, "Open"))
        return;
    const int c = cf;
    if (!out.put("   Year  Value  Count  " + core::pad(cnam(c), kLabel), "Write", file))
        return;
    const int n = std::clamp(cyr(c), 0, kYears);
    for (int j = 1; j <= n; ++j) {
        long long v = kNoYear;
        if (num(j, c) > 0) {
            // Values in 7 columns; one of 9.990 would read back as the code of a year without data.
            v = fit(core::nint(crn(j, c) * 1000.0), -999999, 9999999, out);
            if (v == kNoYear) {
                out.changed("values of 9990, the code of a year without data, written as 9989");
                v = kNoYear - 1;
            }
        }
        if (!out.put(core::fmt_i(cfy(c) + j - 1, 7) + core::fmt_i(v, 7) + core::fmt_i(num(j, c), 7), "Write",
                     file))
            return;
    }
    ios = 0;
    out.close();
    if (ios == 0) {
        stand::note_saved(file);
        core::message(saved_crn(file));
    }
}

} // namespace vimoutil
