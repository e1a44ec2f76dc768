// The Tucson reader's header for its callers: the programs' readers (Kesta's and Sylvor's raw
// reader, Vimo's), the layout finder and the pith reader include it for the line grammar
// (parse_tucson, TucsonLine) and the file's parse (parse_tucson_file); the reader's own files
// share tucson_parts.h (line routines) and tucson_parse.h (the parse class) besides.
//
// The one parse of the Tucson decadal raw layout, which Kesta, Sylvor and Vimo read with: name
// in columns 1-8 (column 8 carries the sign of years <= -1000), year in 9-12, ten 6-column
// values from 13; a series' first line runs to the end of its decade, each later line holds one
// decade, and the value after the last ring is the end marker (999: 0.01 mm, -9999: 0.001 mm).
//
// A series whose line does not read (a field that is no number, a value pushed past column 72 or
// a number after blanks there (an end marker, an eleventh value),
// values one column left from a lost character on), or holds a blank value among its rings, is
// refused by name, with its line, field and why, and the rest of the file read; so is a series
// whose name goes on past a year not due (a mistyped year, two lines joined), or whose line where
// a decade is due carries another name (a damaged name) or its name and year one column off (a
// character added to or lost from the name), its lines passed over. A series without an end
// marker followed by another series ends the reading, the series before it kept; a line without
// a name ends the file. What each stop leaves unread is said with its line.
//
// The file's first line split in two by a CR inside it (the two parts passed over as headers
// before the series' second line, or a one-line series' line, its end marker closing it) is
// read as one line, said. So is a later line split so (the
// text reader ends a line at a lone CR): a line shorter than a decade line, without an end marker,
// is read with the line after it where together they make the series' next line, or a series'
// first line that it is not alone, or where it lacks values of its decade and the line after it
// neither goes on with a series nor begins one; the two are then one line, numbered as the
// first, and the usual rules read it (a fault of it refuses its series alone). Only a line ended
// by a lone CR is joined, with one ended otherwise: a file whose lines all end with a lone CR
// reads as with LF.
//
// Said with its line, the series read: text after blanks past column 72 (passed over; a number
// alone there on every line of a series, never falling, is a card number, said once for the
// file); a value out of step with the line's other values (one column left: "   11 " among
// right-aligned ones, a last value ending early), or the first of the values a column lost or
// added before it moved (in a line written left, whose values keep their digits), and a line
// whose values stand off those of the series' lines around it (a digit lost from its first
// value, or a line written left moved one column right by a character added to it), and a line
// one column left throughout that ends a column short of its last value's field where the
// file's lines written left keep their last blank (a right-aligned line that lost a character
// from its first value). A series written left inside its fields from one line on (a writer's
// habit) is read as written. Eight digits in columns 73-80 with no blank before them on every
// line of a series are card numbers too; a number after blanks there on some of its lines only,
// the series closed by its end marker, is passed over, said with each line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "core/array.h"
#include "series/fields.h"
#include "series/parsed.h"
#include "series/problems.h"
#include "series/text_file.h"

namespace rawfmt {

inline constexpr int kEnd001 = -9999;  // end marker, values in 0.001 mm
inline constexpr int kEnd01 = 999;     // end marker, values in 0.01 mm
inline constexpr int kMissing = -9990; // missing ring as the writers put it back
inline bool is_marker(int v) { return v == kEnd01 || v == kEnd001; }
// Millimetres per file unit for an end marker.
inline double marker_unit(int marker) { return marker == kEnd01 ? 100.0 : 1000.0; }

struct TucsonLine {
    std::string name;       // columns 1-8
    Field year_f = kOk;     // the year field read (blank reads 0), or not
    int year = 0;           // columns 9-12 as written (the sign of years <= -1000 is in column 8)
    core::Vec1<int> v{10};  // the ten values
    core::Vec1<char> f{10}; // Field of each value
    // A value that reads stands left inside its field ("  090 ", or cut by the line's end).
    bool left = false;
    // Damage no single field shows: text from column 73 on (a value pushed past the line, two
    // lines joined) or a number after blanks there, or the value k from which the line lost a
    // column (lost_at, 0 none).
    bool over = false;
    int lost_at = 0;
    // The column text after blanks past column 72 begins in, no number (passed over, said), or a
    // number alone there begins in (eight digits in columns 73-80: 73); 0 none.
    int past_at = 0;
    // That number alone, digits only, -1 none: a card number where the lines around it carry one
    // too (passed over, said once for the file), a number on some lines only (passed over, said),
    // or an eleventh value or an end marker pushed past the line (its series refused).
    int card = -1;
    bool values_ok() const;
    // The year with the sign of column 8.
    int signed_year() const { return name.size() >= 8 && name[7] == '-' ? -year : year; }
};
void parse_tucson(std::string_view line, TucsonLine& t);
// Whether a line named `line_name` continues the series named `name`: the same name, or one
// whose column 8 carried the sign of years <= -1000 and has left it behind (`name` then takes
// the line's column 8). A line that continues must also hold the next decade's year.
bool same_series(std::string& name, const std::string& line_name);
// Whether a Tucson line begins another series than the line before it: its name field is
// another (same_series); rest_of_file's `begins` for Tucson files.
struct TucsonStarts {
    std::string prev;
    bool operator()(std::string_view l);
};
// Position of the first value of a series' second line (years from `first`, position 1 the
// first year): that of the smallest multiple of 10 above `first`.
inline long second_line_pos(int first) {
    return 10L * ((first >= 0 ? first : first - 9) / 10 + 1) - first + 1;
}
// Why the Tucson line `line` (parsed into `t`) does not read: its year field, else its first
// value that does not (field_fault).
std::string tucson_fault(std::string_view line, const TucsonLine& t);
// Position 1..10 of the last end marker among a line's values, 0 without one.
int last_marker(const core::Vec1<int>& v);

// Reading the lines of one Tucson series after its first line. Values go to a buffer by
// position: position j is year first + j - 1, so a line's ten values take positions p .. p + 9.
struct TucsonRun {
    std::string name;         // name field as the series goes on (column 8 may carry the year's sign)
    int first = 0;            // first year, signed
    core::Vec1<int> last{10}; // the values of the series' last line read into the buffer
    long lastp = 1;           // buffer position of its first value
    long p = 0;               // position the next line of the series would take
    long second = 0;          // position of the first value of its second line
    // Starts a series at its first line, whose values take positions 1 .. 10.
    void start(const TucsonLine& t) {
        name = t.name;
        first = t.signed_year();
        std::copy(t.v.begin(), t.v.end(), last.begin());
        lastp = 1;
        p = second = second_line_pos(first);
    }
};
// Why tucson_run stopped: a line that begins another series (left parsed in `l`), the end of
// the file, a line without a name (columns 1-8 blank), a read error (status), or keep refused a
// line.
enum class RunEnd { next, eof, no_name, read_error, refused };
// Reads the lines of the series `s` up to the first line that is not one of them. Blank lines
// are passed over. A line continues the series when its name is the series'
// (rawfmt::same_series) and its year the one its position expects; keep(p, l, text) stores its
// values (false refuses it and ends the run); spoiled(l, text) is told of a line of the series
// that does not read, the series spoiled: a line whose year does not read still takes its
// decade, one whose values do not read is kept. A line shorter than a decade line, or ending
// before column 80 (a card number past column 72 split off), is handed first to joined(text, l),
// which may read the line after it and take the two as one (a line split in two by a CR): text
// and l are then that line. They are called at every line (joined at every such one): a template,
// so that they are inlined rather than called through std::function.
template <class Keep, class Spoiled, class Joined>
RunEnd tucson_run(TextFile& in, std::string& line, TucsonLine& l, TucsonRun& s, int& status, Keep&& keep,
                  Spoiled&& spoiled, Joined&& joined);

// Whether `line` is the first line of a Tucson series: its length matches the values the
// year's last digit leaves on the first line of a decade (years <= -1000 and BC years counted
// from the other end), or the line closes with an end marker within that room; its year written
// (columns 9-12 not blank) and every field read. Text after blanks past column 72 is no part of
// the line's length.
bool tucson_first(std::string_view line);
// Whether `line` goes on from `first`, a series' first line: it bears the series' name and the
// year of its second line.
bool goes_on_from(const TucsonLine& first, std::string_view line);
// Whether the lines `part` and `next` make a series' first line (in `joined`, parsed) that the
// line `after` goes on from, `part` no first line alone, `next` not bearing the name of the
// series: a first line split in two by a line end, its shape the evidence.
bool split_first_line(std::string_view part, std::string_view next, std::string_view after,
                      TucsonLine& joined);

// The line `l` becomes the series' last (tucson_run, after keep): at every line, so inline, its
// ten values a copy of a fixed size, made in place.
inline void take_last(TucsonRun& s, const TucsonLine& l) {
    std::memcpy(s.last.data(), l.v.data(), 10 * sizeof(int));
    s.lastp = s.p;
}

template <class Keep, class Spoiled, class Joined>
RunEnd tucson_run(TextFile& in, std::string& line, TucsonLine& l, TucsonRun& s, int& status, Keep&& keep,
                  Spoiled&& spoiled, Joined&& joined) {
    // Lines are taken from the file's buffer in place; `line` gets the line the run ends on.
    std::string_view v;
    auto ends = [&](RunEnd why) {
        line.assign(v.data(), v.size());
        return why;
    };
    while (true) {
        do {
            if (!in.next(v, status)) {
                v = {};
                return ends(status == -1 ? RunEnd::eof : RunEnd::read_error);
            }
        } while (blank(v));
        if (blank(v.substr(0, std::min<std::size_t>(v.size(), 8))))
            return ends(RunEnd::no_name);
        parse_tucson(v, l);
        if (v.size() < 80)
            joined(v, l);
        if (!same_series(s.name, l.name))
            return ends(RunEnd::next);
        if (l.year_f == kBad) {
            // Its year does not read: it takes its decade, the series spoiled.
            spoiled(l, v);
            s.p += 10;
            continue;
        }
        const int y = s.name[7] == '-' ? -l.year : l.year;
        if (y != s.first + s.p - 1)
            return ends(RunEnd::next);
        if (!l.values_ok())
            spoiled(l, v);
        if (!keep(s.p, l, v))
            return ends(RunEnd::refused);
        take_last(s, l);
        s.p += 10;
    }
}

// The error-box labels of a program's reader: a header line, the first line, a later line.
struct TucsonLabels {
    const char* headers;
    const char* first;
    const char* lines;
};

struct TucsonRules {
    TucsonLabels labels{"Read Headers ", "Read First ", "Read2"};
    // Rings one series may hold (a program's line buffer), 0: no limit but the store's room. A
    // longer series alone is refused, said with the limit.
    long series_max = 0;
};

// Parses the Tucson file open on `in` (no line read yet), passing over its first `skip` lines,
// into `out`, within `room`; the problems are said through `problems`.
void parse_tucson_file(TextFile& in, const std::string& file, int skip, const TucsonRules& rules,
                       const StoreRoom& room, Problems& problems, Parsed& out);

} // namespace rawfmt
