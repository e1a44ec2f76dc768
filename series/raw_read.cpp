#include "series/raw_read.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/program.h"
#include "core/row.h"
#include "core/text.h"
#include "series/compact_read.h"
#include "series/fields.h"
#include "series/file_data.h"
#include "series/heidel_read.h"
#include "series/layout.h"
#include "series/missing.h"
#include "series/names.h"
#include "series/options.h"
#include "series/problems.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "series/text_file.h"
#include "series/tucson_read.h"

namespace stand {

namespace {

using rawfmt::blank;
using rawfmt::CompactHead;
using rawfmt::Field;
using rawfmt::Head;
using rawfmt::int_at;
using rawfmt::int_text;
using rawfmt::kBad;
using rawfmt::kBlank;
using rawfmt::kOk;
using rawfmt::real_text;
using rawfmt::squeeze;
using rawfmt::starts_upper;
using rawfmt::TucsonLine;
using rawfmt::year_ok;

// ---- the problems of one file: the first five are shown, the rest counted and named once

rawfmt::Problems& problems = file_data.problems; // file_data.h
int& problem_depth = file_data.problem_depth;

// Opens the count for a file; a reader called inside read_rft shares the count of its file.
class FileScope {
  public:
    explicit FileScope(const std::string& file) : outer_(problem_depth == 0) {
        if (outer_)
            problems.start(file);
        ++problem_depth;
    }
    ~FileScope() { --problem_depth; }
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;
    // At the end of the file: one box for the problems that were not shown.
    void close() {
        if (outer_)
            problems.close();
    }

  private:
    bool outer_;
};

// Whether the blocks passed over in this state of a file were told already.
bool blocks_noted(const std::string& stamp) {
    const auto& n = file_data.blocks_noted;
    return std::find(n.begin(), n.end(), stamp) != n.end();
}
void note_blocks(const std::string& stamp) {
    if (!blocks_noted(stamp))
        file_data.blocks_noted.push_back(stamp);
}

// A message box about the file being read (counted).
void say(std::string_view text) { problems.say(text); }

// The error box for the status in detdata::ios, when it is not 0 (counted).
void box(std::string_view label, std::string_view name) { problems.io(label, name, detdata::ios); }

void fail(int status, std::string_view label, std::string_view name) {
    detdata::ios = status;
    box(label, name);
}

std::string name12(int i) { return core::pad(detdata::nam(i), 12); }

void too_many_trees(int i) {
    say("Too many trees - Last tree read " + name12(i));
    problems.explained = true;
}

// "Too many rings <file> <name>, max=<capacity>": the pool cannot take series `name` whole.
void say_ring_cap(const std::string& file, const std::string& name) {
    say("Too many rings " + file + " " + core::rtrim(name) + ", max=" + std::to_string(detdata::max_rings()));
}

bool raw_file_exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

// Opens `name` on `in` (a stream or a TextFile) as read_open says.
template <class In> bool open_file(In& in, std::string_view name) {
    const std::string path = core::rtrim(name);
    const bool exists = raw_file_exists(path);
    detdata::fileok = exists ? 1 : 0;
    if (!exists) {
        if (!path.ends_with("pth"))
            core::message("'" + path + "' - Does not exist");
        return false;
    }
    in.close();
    if constexpr (requires { in.clear(); })
        in.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        detdata::ios = EISDIR;
        core::io_error("Open", path, detdata::ios);
        return false;
    }
    errno = 0;
    in.open(path);
    if (!in.is_open()) {
        detdata::ios = errno != 0 ? errno : EACCES;
        core::io_error("Open", path, detdata::ios);
        return false;
    }
    detdata::ios = 0;
    stand::note_read(path);
    return true;
}

// ---- steps shared by the three layout readers

// Readers append to the series in store, the pool starting at position 1; false (shown) when
// the store holds no more series.
bool store_has_room() {
    detdata::ad(1) = 1;
    if (detdata::nc >= detdata::max_series()) {
        too_many_trees(detdata::nc);
        return false;
    }
    return true;
}

// Rings the pool holds for series i from ad(i), keeping `margin` positions short of its end: a
// Tucson series keeps 11 (its end marker takes one), the other layouts 15. The keep rule and the
// "room for" of its message both count from here.
constexpr long kTucsonMargin = 11, kBlockMargin = 15;
long ring_room(int i, long margin) { return detdata::max_rings() - margin - detdata::ad(i); }

// Series i: n rings from year `first` on, at its pool position; the next series starts after them.
void set_rings(int i, const std::string& name, int first, long n) {
    using namespace detdata;
    nam(i) = name;
    fy(i) = first;
    yr(i) = static_cast<int>(n);
    ly(i) = first + yr(i) - 1;
    ad(i + 1) = ad(i) + yr(i);
}

// Closes the file; the series first..last that were kept join the store with their pith offsets.
void finish_read(rawfmt::TextFile& in, const std::string& file, int first, int last) {
    in.close();
    if (last >= first) {
        detdata::nc = last;
        read_pith(file, first, last);
    }
}

// ---- the three layout readers, inside the problem count of their file

void tucson_read(const std::string& file, int skip);
void compact_read(const std::string& file);
void heidel_read(const std::string& file);

// Sets the store's entries of the series a parse gave, whose widths it put in the pool from
// ad(nc + 1) on (store_room), after series nc, and closes the file. Names of more than `width`
// characters are cut, said; a cut name, or a name made for a series without one (8
// characters), that repeats another name of the store is made unique, said.
void take_parsed(rawfmt::TextFile& in, const std::string& file, const rawfmt::Parsed& got,
                 std::size_t width) {
    using namespace detdata;
    const int first = nc + 1;
    std::vector<rawfmt::NameField> names;
    for (int i = 1; i < first; ++i) {
        const std::string kept = core::rtrim(nam(i));
        names.push_back({kept, static_cast<int>(width), false, kept});
    }
    for (const rawfmt::ParsedSeries& s : got.series) {
        const bool cut = s.name.size() > width;
        const std::string name = cut ? core::rtrim(core::cut(s.name, static_cast<int>(width))) : s.name;
        names.push_back({name, s.made ? 8 : static_cast<int>(width), cut || s.made, s.name});
    }
    std::vector<rawfmt::Renamed> made;
    for (const rawfmt::Renamed& r : rawfmt::unique_names(names))
        if (got.series[r.field - static_cast<std::size_t>(first - 1)].made)
            made.push_back(r);
    std::vector<rawfmt::Renamed> cut; // every cut name, with the name it became
    int i = first;
    for (const rawfmt::ParsedSeries& s : got.series) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        if (!s.made && s.name.size() > width)
            cut.push_back({s.name, names[k].name, k});
        set_rings(i, names[k].name, s.first, s.rings);
        ++i;
    }
    for (const std::string& l :
         rawfmt::renamed_lines(file + " - names cut to " + std::to_string(width) + " characters", cut))
        say(l);
    rawfmt::say_renamed(rawfmt::made_names_head(file), made);
    finish_read(in, file, first, i - 1);
}

// The store's room for the series of a file read after series nc: Tucson series keep 11 pool
// positions short of its end, the other layouts 15. The parse puts the widths straight into
// the pool from ad(nc + 1) on, so that a file's widths are held once: the series before stay
// as they are.
rawfmt::StoreRoom store_room(const std::string& file, long margin, rawfmt::Parsed& got) {
    rawfmt::StoreRoom room;
    room.series = detdata::max_series() - detdata::nc;
    room.rings = ring_room(detdata::nc + 1, margin);
    room.rings_full = [file](const std::string& name) { say_ring_cap(file, name); };
    room.last_taken = [](const std::string& name) {
        say("Too many trees - Last tree read " + core::pad(name, 12));
        problems.explained = true;
    };
    got.into(core::Span1<double>(detdata::x, detdata::ad(detdata::nc + 1),
                                 static_cast<int>(std::max(room.rings, 0L))));
    return room;
}

void tucson_read(const std::string& file, int skip) {
    rawfmt::TextFile in;
    if (!read_open(in, file))
        return;
    detdata::ad(1) = 1;
    if (!store_has_room())
        return;
    rawfmt::Parsed got;
    rawfmt::parse_tucson_file(in, file, skip, rawfmt::TucsonRules{}, store_room(file, kTucsonMargin, got),
                              problems, got);
    take_parsed(in, file, got, 8);
}

void compact_read(const std::string& file) {
    rawfmt::TextFile in;
    if (!read_open(in, file))
        return;
    if (!store_has_room())
        return;
    rawfmt::Parsed got;
    rawfmt::parse_compact(in, file, rawfmt::CompactRules{}, store_room(file, kBlockMargin, got), problems,
                          got);
    take_parsed(in, file, got, 12);
}

void heidel_read(const std::string& file) {
    rawfmt::TextFile in;
    if (!read_open(in, file))
        return;
    if (!store_has_room())
        return;
    const std::string stamp = stand::file_stamp(file);
    rawfmt::HeidelRules rules;
    rules.notes_told = blocks_noted(stamp);
    rules.name_width = 12; // as take_parsed below holds them
    rawfmt::Parsed got;
    if (rawfmt::parse_heidel(in, file, rules, store_room(file, kBlockMargin, got), problems, got))
        note_blocks(stamp);
    // The store holds names of 12 characters: a longer key is cut, said.
    take_parsed(in, file, got, 12);
}

// Finds the layout of the file open on `in` and reads it with that layout's reader, after series
// nc; false, the file's problems closed, where it is none the readers take (a chronology, a
// compact file of a field width not read, no layout known), said.
bool read_by_layout(rawfmt::TextFile& in, const std::string& file, FileScope& scope) {
    const auto unknown = [&](const std::string& why) {
        if (detdata::ios != -1 && detdata::ios != 0)
            box("Read", file);
        say(rawfmt::unknown_layout(file, why));
        scope.close();
        return false;
    };
    const rawfmt::Found found = rawfmt::find_layout(in);
    if (found.status != 0)
        detdata::ios = found.status;
    in.close();
    switch (found.layout) {
    case rawfmt::Layout::heidelberg:
        heidel_read(file);
        return true;
    case rawfmt::Layout::compact:
        if (found.head.w != 5 && found.head.w != 4 && found.head.w != 3) {
            say("Compact file unknown type " + file);
            scope.close();
            return false;
        }
        compact_read(file);
        return true;
    case rawfmt::Layout::tucson:
        tucson_read(file, found.skip);
        return true;
    case rawfmt::Layout::index:
        return unknown("a chronology (index) file, not raw data");
    default:
        return unknown(rawfmt::kLayoutsTried);
    }
}

// Flags of the rings read after series nc0: measured when the value rounds to 0.000 mm or more
// (decided in floating point, so no value is too large for it); where a ring of the store is
// missing, found in the same pass, the store's missing rings are marked. The rings are seen
// through views taken once: a flag written is an int, as the store's counts are, and would have
// them read again at every ring.
void flag_rings(int nc0) {
    using namespace detdata;
    const int from = ad(nc0 + 1), read = pool_used() - from + 1;
    bool missing = false;
    for (const int ok : core::Span1<int>(xok, 1, from - 1))
        if (ok == 0) {
            missing = true;
            break;
        }
    if (read > 0) {
        const core::Span1<const double> w(x, from, read);
        core::Span1<int> flag(xok, from, read);
        int all = 1; // every ring read measured
        for (int p = 1; p <= read; ++p) {
            const int ok = 1000.0 * w(p) > -0.5 ? 1 : 0; // rounds to 0 or more (half away from 0)
            flag(p) = ok;
            all &= ok;
        }
        missing = missing || all == 0;
    }
    if (missing)
        mdet_miss(1, nc);
}

} // namespace

bool read_open(std::ifstream& in, std::string_view name) { return open_file(in, name); }
bool read_open(rawfmt::TextFile& in, std::string_view name) { return open_file(in, name); }

bool read_line(std::ifstream& in, std::string& line) { return rawfmt::read_line(in, line, detdata::ios); }

bool read_rft(std::string_view name) {
    using namespace detdata;
    const std::string file = core::rtrim(name);
    rawfmt::TextFile in;
    if (!read_open(in, file))
        return false;
    FileScope scope(file);
    const int nc0 = nc;
    if (!read_by_layout(in, file, scope))
        return false;
    flag_rings(nc0);
    scope.close();
    if (nc == nc0) {
        if (!problems.explained)
            core::message(file + " - no series read");
        return false;
    }
    cc = 1; // the first tree of the file just read; a failed read keeps the current tree
    return true;
}

void read_raw(std::string_view name, int skip) {
    const std::string file = core::rtrim(name);
    FileScope scope(file);
    tucson_read(file, skip);
    scope.close();
}

void read_compact(std::string_view name) {
    const std::string file = core::rtrim(name);
    FileScope scope(file);
    compact_read(file);
    scope.close();
}

void read_heidel(std::string_view name) {
    const std::string file = core::rtrim(name);
    FileScope scope(file);
    heidel_read(file);
    scope.close();
}

PithFile pith_file(std::string_view name) {
    const std::string file = core::rtrim(name);
    const std::size_t slash = file.find_last_of("/\\");
    const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = file.find_last_of('.');
    const std::string stem =
        dot != std::string::npos && dot >= 2 && dot >= from ? file.substr(0, dot + 1) : file + ".";
    for (const char* end : {"pth", "PTH"})
        if (raw_file_exists(stem + end))
            return {stem + end, true};
    return {stem + "pth", false};
}

std::string no_pith_note(std::string_view name) {
    const PithFile pith = pith_file(name);
    return pith.there ? std::string()
                      : core::rtrim(name) + " - no pith file " + pith.name + " read: pith at the first ring";
}

namespace {

// One line of a pith file: name (1-10), pith year (11-16), distance in cm (17-24).
struct PithLine {
    bool reads = false; // the year and the distance read, the distance within its columns
    int year = 0;
    double cm = 0.0;
    std::string dist; // the distance as written, trimmed
};
PithLine pith_fields(const std::string& line) {
    PithLine p;
    const std::string d = core::sub(line, 17, 8);
    // A number running on past column 24 (a character added before the distance, a blank
    // added inside it) is damage; a column of its own after it begins after a blank.
    const bool across = line.size() > 24 && line[24] != ' ' && line[24] != '\t' && !blank(d);
    p.reads = int_at(line, 11, 6, p.year) != kBad && real_text(d, 0, p.cm) != kBad && !across &&
              std::isfinite(10.0 * p.cm);
    p.dist = core::trim(d);
    return p;
}

// A name as a pith line gives it: its first 10 characters, trimmed, a "-" or "_" in column 8 read
// as a blank. Column 8 of a Tucson name carries the sign of years <= -1000, which the pith file
// writes as "_" or leaves out; a name longer than 10 characters is cut to the pith line's field.
std::string pith_key(std::string_view name) {
    std::string k = core::cut(name, 10);
    if (k.size() >= 8 && (k[7] == '-' || k[7] == '_'))
        k[7] = ' ';
    return core::rtrim(k);
}

// Whether a pith line names the series `name` (by the whole name its line carries).
bool pith_names(const std::string& line, std::string_view name) {
    return pith_key(core::sub(line, 1, 10)) == pith_key(name);
}

// The last columns of a pith line's distance and of the altitude after it.
constexpr std::size_t kDistanceEnd = 24, kAltitudeEnd = 30;

// Whether `line` reads as a whole pith line: its pith year and distance read within their columns.
bool whole_pith_line(const std::string& line) {
    const PithLine p = pith_fields(line);
    return p.reads && !blank(core::sub(line, 11, 6)) && !p.dist.empty();
}

// Whether `line`, which ends before the altitude's last column (30), and `next`, the line after
// it, are one line split in two (a CR inside it): together a whole line of a tree (`joined_is`),
// `next` not a tree's own whole line (`next_is`); see PithLines.
template <class JoinedIs, class NextIs>
bool split_pith_line(const std::string& line, const std::string& next, const JoinedIs& joined_is,
                     const NextIs& next_is) {
    const std::size_t ends = core::rtrim(line).size();
    if (ends >= kAltitudeEnd || blank(next))
        return false;
    if (whole_pith_line(next) && next_is(next))
        return false;
    const std::string joined = line + next;
    if (!whole_pith_line(joined) || !joined_is(joined))
        return false;
    const std::size_t whole = core::rtrim(joined).size();
    if (ends < kDistanceEnd)
        return whole >= kDistanceEnd;
    int altitude = 0;
    return whole == kAltitudeEnd && int_at(joined, 25, 6, altitude) == kOk;
}

// Where the distance of a pith line that reads ends: its line, the column, the series that took
// it (0 none), its text.
struct DistanceEnd {
    int line = 0, end = 0, series = 0;
    std::string dist;
};

// The lines of a series taken whose distance ends before column 24 where every writer ends it
// and the lines around it do (the lines before and after it, the two after the first line, the
// two before the last, the other of two): a digit lost from it leaves it a column early.
std::vector<DistanceEnd> ends_out_of_step(const std::vector<DistanceEnd>& e) {
    std::vector<DistanceEnd> out;
    const int m = static_cast<int>(e.size());
    const auto at24 = [&](int j) { return j < 0 || j >= m || e[static_cast<std::size_t>(j)].end == 24; };
    for (int i = 0; i < m && m >= 2; ++i) {
        const DistanceEnd& d = e[static_cast<std::size_t>(i)];
        const bool around = i == 0       ? at24(1) && at24(2)
                            : i == m - 1 ? at24(i - 1) && at24(i - 2)
                                         : at24(i - 1) && at24(i + 1);
        if (d.series > 0 && d.end < 24 && around) {
            out.push_back(d);
        }
    }
    return out;
}

} // namespace

bool PithLines::next(std::string& line) {
    if (held_) {
        line.swap(next_);
        held_ = false;
    } else if (failed_ != 0) {
        detdata::ios = failed_;
        line.clear();
        return false;
    } else if (!read_line(in_, line)) {
        failed_ = detdata::ios;
        return false;
    }
    ++at_;
    return true;
}

bool PithLines::read_ahead(const std::string& line) {
    // A line that ends before the altitude's last column may go on on the next line.
    if (core::rtrim(line).size() >= kAltitudeEnd)
        return false;
    const int status = detdata::ios;
    if (!read_line(in_, next_)) {
        failed_ = detdata::ios; // said when the next line is asked for
        detdata::ios = status;
        return false;
    }
    held_ = true;
    return true;
}

void PithLines::join(std::string& line, std::string& said, std::string_view name) {
    said = rawfmt::split_line_note(file_, at_, core::rtrim(name));
    line += next_;
    held_ = false;
    ++at_;
}

bool PithLines::read(std::string_view name, std::string_view after, std::string& line, std::string& said) {
    said.clear();
    if (!next(line))
        return false;
    if (read_ahead(line) && split_pith_line(
                                line, next_, [&](const std::string& t) { return pith_names(t, name); },
                                [&](const std::string& t) { return !after.empty() && pith_names(t, after); }))
        join(line, said, name);
    return true;
}

bool PithLines::read(const std::function<std::string(const std::string&)>& tree, std::string& line,
                     std::string& said) {
    said.clear();
    if (!next(line))
        return false;
    if (!read_ahead(line))
        return true;
    std::string name;
    if (split_pith_line(
            line, next_,
            [&](const std::string& t) {
                name = tree(t);
                return !name.empty();
            },
            [&](const std::string& t) { return !tree(t).empty(); }))
        join(line, said, name);
    return true;
}

namespace {

// Series of the store by their numbers, ascending: a list, never indexed by hand.
using SeriesNumbers = std::vector<int>;

// A line of a pith file as PithLines gave it: its text, its number, the note of a join, the
// series of the store it names (their numbers, ascending; none for a tree the store does not
// hold) and the series that takes it (0 none yet).
struct PithRead {
    std::string line, joined;
    int at = 0;
    SeriesNumbers names;
    int takes = 0;
    bool of_refused = false; // names a series the reader refused: its line goes with it
};

// The series first..last of the store by the names their pith lines carry (pith_key).
class StoreNames {
  public:
    StoreNames(int first, int last) {
        std::vector<int> numbers;
        for (int i = first; i <= last; ++i) {
            const std::string key = pith_key(detdata::nam(i));
            by_key_[key].push_back(i);
            if (key.size() > 8)
                by_first8_[core::rtrim(key.substr(0, 8))].push_back(i);
            numbers.push_back(i);
        }
        // The writer names a series in its pith file as the Tucson file does where that file cut
        // the name to 7 or made it unique: the same file read back in another layout holds the
        // series' own name.
        const std::vector<std::string> names = pith_line_names(numbers);
        auto written = names.begin();
        for (const int s : numbers)
            if (const std::string key = pith_key(*written++); key != pith_key(detdata::nam(s)))
                by_written_[key].push_back(s);
    }
    // The series the line names, ascending.
    const SeriesNumbers& named(const std::string& line) const {
        static const SeriesNumbers none;
        const auto f = by_key_.find(pith_key(core::sub(line, 1, 10)));
        return f == by_key_.end() ? none : f->second;
    }

    // The series whose name is a Tucson name cut to its field (7 or 8 characters: 7 before the
    // sign of years <= -1000) that the line's longer name begins with, those of more than 8
    // characters whose first 8 are the line's name (a pith file that keeps 8 columns), and those
    // the writer names so in a pith file (a name cut or made unique), ascending.
    SeriesNumbers cut_from(const std::string& line) const {
        const std::string key = pith_key(core::sub(line, 1, 10));
        SeriesNumbers out;
        if (const auto f = by_written_.find(key); f != by_written_.end())
            out = f->second;
        for (const std::size_t n : {std::size_t{7}, std::size_t{8}})
            if (key.size() > n)
                if (const auto f = by_key_.find(key.substr(0, n)); f != by_key_.end())
                    out.insert(out.end(), f->second.begin(), f->second.end());
        if (!key.empty() && key.size() <= 8)
            if (const auto f = by_first8_.find(key); f != by_first8_.end())
                out.insert(out.end(), f->second.begin(), f->second.end());
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

  private:
    std::map<std::string, SeriesNumbers> by_key_;
    std::map<std::string, SeriesNumbers> by_first8_;  // names longer than 8 by their first 8 (pith_key)
    std::map<std::string, SeriesNumbers> by_written_; // by the pith writer's name, where not their own
};

// Every line of the pith file, read as PithLines gives them (a line split in two joined where
// together they are a tree's line); `status` the status of the read that ended them
// (-1 the end of the file).
std::vector<PithRead> all_pith_lines(PithLines& lines, const StoreNames& names, int& status) {
    using detdata::nam;
    const auto tree = [&](const std::string& t) {
        SeriesNumbers n = names.named(t);
        if (n.empty())
            n = names.cut_from(t);
        return n.empty() ? std::string() : std::string(nam(n.front()));
    };
    std::vector<PithRead> out;
    PithRead r;
    while (lines.read(tree, r.line, r.joined)) {
        r.at = lines.at();
        r.names = names.named(r.line);
        if (!blank(r.line))
            out.push_back(r);
    }
    status = detdata::ios;
    return out;
}

// Gives each line naming a tree of the store to that tree (of several of one name, the first
// without a line), in any order; then each line whose longer name a Tucson name was cut from to
// that tree, where it has no line of its own. A line of a tree the reader refused goes with it.
void take_named_lines(std::vector<PithRead>& lines, std::map<int, std::size_t>& line_of,
                      const StoreNames& names) {
    const auto take = [&](std::size_t k) {
        PithRead& r = lines[k];
        for (const int i : r.names)
            if (!line_of.contains(i)) {
                r.takes = i;
                line_of[i] = k;
                return;
            }
    };
    for (std::size_t k = 0; k < lines.size(); ++k)
        take(k);
    std::vector<std::string> refused;
    for (const std::string& n : problems.refused_names())
        refused.push_back(pith_key(n));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        PithRead& r = lines[k];
        if (!r.names.empty())
            continue;
        r.of_refused =
            std::find(refused.begin(), refused.end(), pith_key(core::sub(r.line, 1, 10))) != refused.end();
        if (!r.of_refused) {
            r.names = names.cut_from(r.line);
            take(k);
        }
    }
}

// Lines naming no tree (a damaged name) go by order: the lines between two lines taken by name,
// series a and b (a < b; the file's ends count as before the first series and after the last),
// go to the series between a and b without a line, in order; lines more than those series are
// taken for lines of trees not read (series the reader refused), the first of them.
void take_lines_by_order(std::vector<PithRead>& lines, std::map<int, std::size_t>& line_of, int first,
                         int last) {
    std::size_t k = 0;
    int a = first - 1;
    while (k < lines.size()) {
        if (lines[k].takes > 0 || !lines[k].names.empty() || lines[k].of_refused) {
            if (lines[k].takes > 0)
                a = lines[k].takes;
            ++k;
            continue;
        }
        std::vector<std::size_t> run; // the lines naming no tree up to the next one taken by name
        std::size_t j = k;
        for (; j < lines.size() && lines[j].takes == 0; ++j)
            if (lines[j].names.empty() && !lines[j].of_refused)
                run.push_back(j);
        const int b = j < lines.size() ? lines[j].takes : last + 1;
        SeriesNumbers open;
        for (int i = a + 1; i < b; ++i)
            if (!line_of.contains(i))
                open.push_back(i);
        // The last lines of the run go to the trees left open before the next one taken, in order.
        const std::size_t passed = run.size() > open.size() ? run.size() - open.size() : 0;
        auto tree = open.begin();
        for (auto r = run.begin() + static_cast<std::ptrdiff_t>(passed); r != run.end(); ++r, ++tree) {
            lines[*r].takes = *tree;
            line_of[*tree] = *r;
        }
        k = j;
    }
}

// Every series first..last as a tree without a pith line: pith the year before its first ring,
// 0.1 cm from it.
void pith_defaults(int first, int last) {
    using namespace detdata;
    for (int i = first; i <= last; ++i) {
        pth(i) = fy(i) - 1;
        pthr(i) = 0.1;
    }
}

// The lines taken whose distance reads with its decimal point, in file order, with the column
// it ends in; the series is set where one takes it (pith_from_line).
std::vector<DistanceEnd> distance_ends(const std::vector<PithRead>& lines) {
    std::vector<DistanceEnd> ends;
    for (const PithRead& r : lines)
        if (r.takes > 0 && pith_fields(r.line).reads &&
            pith_fields(r.line).dist.find('.') != std::string::npos)
            ends.push_back({r.at, static_cast<int>(core::rtrim(core::sub(r.line, 1, 24)).size()), 0,
                            pith_fields(r.line).dist});
    return ends;
}

// The first series whose line the file ended before: the one after the last series with a line,
// where the file holds no line left over (or its read failed); past `last` where a line is left.
int ended_from(const std::vector<PithRead>& lines, const std::map<int, std::size_t>& line_of, int first,
               int last, int status) {
    int last_with = first - 1;
    for (const auto& [i, k] : line_of)
        last_with = std::max(last_with, i);
    bool lines_left = false;
    for (const PithRead& r : lines)
        lines_left = lines_left || (r.takes == 0 && !r.of_refused);
    return !lines_left || status > 0 ? last_with + 1 : last + 1;
}

// The pith of series i from the line `r` it took: its year and distance, or why not (a line that
// does not read, one taken by order, a pith after the first ring); the line's join said first.
void pith_from_line(int i, const PithRead& r, const std::string& pfile, std::vector<DistanceEnd>& ends) {
    using namespace detdata;
    const std::string pname = core::pad(pfile, 60);
    const std::string& line = r.line;
    if (!r.joined.empty())
        say(r.joined);
    const PithLine p = pith_fields(line);
    if (!p.reads) {
        fail(EINVAL, "Read1", name12(i) + pfile);
        return;
    }
    if (r.names.empty()) { // a line of no tree's name, taken by order
        say("7Pith " + core::pad(core::sub(line, 1, 10), 12) + " tree " + name12(i) + pname);
    } else if (p.year >= fy(i)) {
        say("8Pith after first ring " + name12(i) + pname);
    } else {
        pth(i) = p.year;
        // An unknown distance (0 or less) is 0.1 cm; every positive distance is kept as written.
        pthr(i) = p.cm > 0.0 ? p.cm : 0.1;
        for (DistanceEnd& e : ends)
            if (e.line == r.at)
                e.series = i;
        // The writers always write the distance with its decimal point: one without it may have
        // lost its point ("912" for 91.2).
        if (p.cm > 0.0 && p.dist.find('.') == std::string::npos)
            say(pfile + " line " + std::to_string(r.at) + " - " + core::rtrim(nam(i)) + ": pith distance \"" +
                p.dist + "\" without a decimal point, read as " + p.dist + " cm");
    }
}

// Lines no series took: a second line of a tree, or a line naming no tree of the file. As many
// of the latter as series were not read without their lines found by name are taken for theirs,
// the first of them.
// Where every series took a line, lines after the last one taken are passed over unsaid: one
// pith file serves every raw file of its stem (S88.raw and S88.mxd), the twin may hold more
// trees, and a figure set's pith file ends with a line of column headings. Where a series has
// no line, they may hold its damaged line: said.
void say_lines_left(const std::vector<PithRead>& lines, const std::map<int, std::size_t>& line_of, int first,
                    int last, const std::string& pfile, std::string_view name) {
    const bool every_series = static_cast<int>(line_of.size()) == last - first + 1;
    int not_read = problems.not_read_count();
    int last_taken = 0;
    for (const PithRead& r : lines) {
        not_read -= r.of_refused ? 1 : 0;
        if (r.takes > 0 || r.of_refused)
            last_taken = std::max(last_taken, r.at);
    }
    for (const PithRead& r : lines) {
        const std::string shown = core::rtrim(core::sub(r.line, 1, 10));
        const bool twins = every_series && r.names.empty() && r.at > last_taken;
        if (r.takes > 0 || r.of_refused || twins)
            continue;
        const std::string head = pfile + " line " + std::to_string(r.at) + " - " + shown;
        if (!r.names.empty())
            say(head + ": a second line of this tree (line " +
                std::to_string(lines[line_of.at(r.names.front())].at) + " read), passed over");
        else if (not_read-- <= 0)
            say(shown.empty() ? pfile + " line " + std::to_string(r.at) + ": no tree's name, passed over"
                              : head + ": names no tree of " + core::rtrim(name) + ", passed over");
    }
}

// The distances taken that end before column 24 where the lines around them end there (a digit
// lost), each said with its line.
void say_ends_out_of_step(const std::vector<DistanceEnd>& ends, const std::string& pfile) {
    for (const DistanceEnd& e : ends_out_of_step(ends))
        say(pfile + " line " + std::to_string(e.line) + " - " + core::rtrim(detdata::nam(e.series)) +
            ": pith distance \"" + e.dist + "\" ends in column " + std::to_string(e.end) +
            ", the lines around it in column 24; read as " + e.dist + " cm");
}

} // namespace

// The steps: defaults for every series; the file's lines read (split lines joined) and given to
// series by name, then by order; each series' pith from its line, or why it has none; the lines
// no series took and the distances out of step said; distances to mm.
void read_pith(std::string_view name, int first, int last) {
    using namespace detdata;
    if (first > last)
        return;
    pith_defaults(first, last);
    const PithFile pith = pith_file(name);
    const std::string& pfile = pith.name;
    std::ifstream in;
    if (!pith.there || !read_open(in, pfile))
        return;
    FileScope scope(core::rtrim(name));
    PithLines reader(in, pfile);
    const StoreNames names(first, last);
    int status = 0;
    std::vector<PithRead> lines = all_pith_lines(reader, names, status);
    in.close();
    std::map<int, std::size_t> line_of; // the line each series takes
    take_named_lines(lines, line_of, names);
    take_lines_by_order(lines, line_of, first, last);

    std::vector<DistanceEnd> ends = distance_ends(lines);
    // Series without a line: where the file ended before them, its error box (as for a file read
    // line by line), once; else each is said.
    const int ended = ended_from(lines, line_of, first, last, status);
    bool boxed = false;
    for (int i = first; i <= last; ++i) {
        if (const auto taken = line_of.find(i); taken != line_of.end()) {
            pith_from_line(i, lines[taken->second], pfile, ends);
        } else if (i >= ended) {
            if (!boxed)
                fail(status != 0 ? status : -1, "Read1", name12(i) + pfile);
            boxed = true;
        } else {
            say(pfile + " - " + core::rtrim(nam(i)) + ": no line of its own, pith at the first ring");
        }
    }
    say_lines_left(lines, line_of, first, last, pfile, name);
    say_ends_out_of_step(ends, pfile);
    for (int i = first; i <= last; ++i)
        pthr(i) *= 10.0; // cm to mm
    scope.close();
}

void mdet_miss(int first, int last) {
    using namespace detdata;
    estimate_missing({fy, yr, ad, &pth, x, xok}, std::max(first, 1), std::min(last, nc), MissCurve::age,
                     kYearCap);
}

} // namespace stand
