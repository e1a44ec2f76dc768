// The raw-file format layer that Kesta's and Vimo's readers and writers share: fixed-width
// parsing of the Tucson decadal and compact lines, of Heidelberg key and value lines and of
// Tucson index lines; end and missing markers; compact headers found by their markers; the
// count of problems one file may show; the output file; the field formats of the writers.
//
// The layer knows no store and no screen: the readers put what it parses into their own store,
// and it reports through a Report (by default core's message hooks).
//
// Tucson decadal line: name in columns 1-8 (column 8 carries the sign of years <= -1000), year
// in 9-12, ten 6-column integer values from column 13. End markers 999 (0.01 mm) and -9999
// (0.001 mm); a negative value is a missing ring.
// Tucson index line: site code in 1-6 (column 6 carries the sign of years <= -1000), year in
// 7-10, ten pairs of value (4 columns, thousandths; 9990 a year without data) and depth (3).
// Compact header: "<count>=N <first year>=I <name> <exponent>(<per>F<width>.<decimals>)[~]".
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/whole_file.h"

namespace rawfmt {

// ---- where messages go

// A message box (text, acknowledged by a key) and an I/O error box ("<label> <name> fail err =
// <status>") for a status other than 0; the box returns true when it was shown.
struct Report {
    std::function<void(const std::string&)> message;
    std::function<bool(std::string_view label, std::string_view name, int status)> io_error;
};
// Core's message hooks (core::message, core::io_error).
Report hook_report();

inline constexpr int kShownProblems = 5; // boxes per file before the rest are counted

// The problems of one file: the first five are shown, the rest counted and told once by close()
// as "<n> more problems in <file>".
class Problems {
  public:
    Problems() : Problems(std::string()) {}
    explicit Problems(std::string file, Report report = hook_report());
    // Starts the count for another file.
    void start(std::string file);
    // A message box about the file (counted).
    void say(std::string_view text);
    // The I/O error box for a status other than 0 (counted).
    void io(std::string_view label, std::string_view name, int status);
    // "<file> - <name> not read: <why>": a series refused, the rest of the file read.
    void refuse(std::string_view name, const std::string& why);
    // A problem that may repeat in one file, such as a block passed over: said once by close(),
    // "<text><name><tail>" for one, else "<text><names> (<n> in all)<tail>" with the names trimmed
    // and joined by ", " (the first kRepeatNames of them, then "...").
    void repeat(const std::string& text, std::string_view name, const std::string& tail = "");
    // Says the repeated problems, then the problems that were not shown, once.
    void close();
    const std::string& file() const { return file_; }
    int shown() const { return shown_; }
    // A message has said why the file gave nothing (more).
    bool explained = false;
    // The same count (where the reports go is not compared).
    bool operator==(const Problems& o) const {
        return file_ == o.file_ && shown_ == o.shown_ && more_ == o.more_ && explained == o.explained &&
               repeats_ == o.repeats_;
    }

  private:
    struct Repeat {
        std::string text, tail;
        std::vector<std::string> names;
        bool operator==(const Repeat&) const = default;
    };
    std::string file_;
    Report report_;
    int shown_ = 0, more_ = 0;
    std::vector<Repeat> repeats_; // in the order first seen
};
inline constexpr int kRepeatNames = 5; // names a repeated problem lists

// Name of the k-th series (or block) of a file that gives it none: the file's own name without
// extension, cut to leave room for "_" and k within 8 characters.
std::string unnamed_name(const std::string& file, int k);

// The series of a file kept without a name of their own: named by unnamed_name, told in one
// message for the file. No series enters a store with a blank name.
struct Unnamed {
    int n = 0;
    std::string first; // the name given to the first of them
    // The name of the k-th series or block; counts it as kept.
    std::string name(const std::string& file, int k);
    // Said once at the end of the file; `what` is what k counts ("block number", "series number").
    void report(Problems& problems, const std::string& file, const std::string& what) const;
};

// Why a series is refused whose values stop before its count: "<got> of <count> values, the file
// ends at line <line>", or "..., the next header at line <line>" when a header cut it short.
std::string values_short(long got, long count, int line, bool at_header);

// ---- lines

// Reads the next line of `in` without its line end (core/lines.h: LF, CR LF, CR CR LF or a lone
// CR); status 0, or at the end of the
// file -1 and on a read error the errno, false then.
bool read_line(std::ifstream& in, std::string& line, int& status);

// A text file read in large blocks (one system read per MiB) whose lines are taken from the
// block in memory: the raw-file readers' source. Lines end as core/lines.h says (LF, CR LF,
// CR CR LF or a lone CR); the line end is not part of the line; a last line without one is a line.
class TextFile {
  public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // Takes over another's file (a module reset); a file of its own is closed.
    TextFile(TextFile&& o) noexcept { *this = std::move(o); }
    TextFile& operator=(TextFile&& o) noexcept;
    ~TextFile() { close(); }
    // Opens the file for reading; false with errno set when it cannot be opened.
    bool open(const std::string& path);
    bool is_open() const { return fd_ >= 0; }
    void close();
    // The next line, valid until the next call; status 0, or at the end of the file -1 and on a
    // read error the errno, false then.
    bool next(std::string_view& line, int& status);
    // Lines read since the file was opened: the number of the line read last.
    int line_number() const { return lines_; }

    // For tests of what a reader does on a read error: every file opened after this call has
    // its reads fail with `err` once `bytes` bytes of it have been read; err 0 or
    // stand::reset_files turns it off.
    static void fail_reads_after(std::size_t bytes, int err);

  private:
    bool fill(); // more of the file after the unread rest; false at the end or on an error
    int fd_ = -1;
    std::unique_ptr<char[]> buf_;     // not zeroed: only the bytes read are used
    std::size_t size_ = 0;            // of buf_
    std::size_t begin_ = 0, end_ = 0; // unread bytes of buf_
    // Unread bytes already searched for a line end (core::line_end) before the buffer was
    // filled up, so that a long line is searched once.
    std::size_t searched_ = 0;
    bool eof_ = false;
    int error_ = 0;
    std::size_t read_ = 0;    // bytes read from the file
    std::size_t fail_at_ = 0; // with fail_err_, reads fail past this many bytes (tests)
    int fail_err_ = 0;
    int lines_ = 0;
};
// As read_line above, from a TextFile.
bool read_line(TextFile& in, std::string& line, int& status);

// What is left of a file where a reader stops: from `first` (a line not read as data; a blank
// one is not counted) to the end of the file, the lines that are not blank and the series among
// them, a line for which `begins` is true beginning one. `status` is that of the read that ended
// the count (-1 the end of the file); after a read error the counts are a lower bound.
struct Rest {
    int series = 0, lines = 0, status = -1;
};
Rest rest_of_file(TextFile& in, std::string_view first, const std::function<bool(std::string_view)>& begins);
// "<n> more series (<m> lines) not read", "at least " before the counts after a read error.
std::string rest_text(const Rest& r);

// ---- fields

enum Field : char { kOk = 0, kBlank = 1, kBad = 2 };

inline constexpr long long kYearLimit = 1000000; // years beyond +-1,000,000 are refused
inline bool year_ok(long long y) { return y >= -kYearLimit && y <= kYearLimit; }
// Whether a series of n rings from year `first` has its first and last year within the limit.
inline bool years_ok(long long first, long long n) {
    return year_ok(first) && year_ok(first + std::max(n, 1LL) - 1);
}

bool blank(std::string_view s);
// The text without blanks and tabs.
std::string squeeze(std::string_view s);
// An integer in free text (a key's value, a compact header's count): blanks around it, an
// optional sign, then digits; a blank between digits is damage ("  1 23" does not read).
Field int_text(std::string_view text, int& out);
// The integer in columns col .. col + width - 1 (blank past the end of the line), right-aligned:
// leading blanks are blanks, a blank after the first digit is damage ("0  " does not read), as a
// line shifted by a stray blank leaves its fields.
Field int_at(std::string_view line, int col, int width, int& out);
// A value in columns col .. col + width - 1, right-aligned or written left inside its own
// columns: blanks after its digits are blanks where the next field begins with a blank (or the
// line ends), as some writers leave a value one column left ("  090 "). Damage is a blank between
// digits or a number running across the field's edge (blanks after the digits, the next column
// not blank).
Field value_at(std::string_view line, int col, int width, int& out);
// Why the field of columns col .. col + width - 1 does not read (value_at's rules, or int_at's
// with `left` false): "<what> (columns a-b) "<text>": <why>", for a series refused by it.
std::string field_fault(std::string_view line, std::string_view what, int col, int width, bool left = true);
// A number with `decimals` implied decimals when it has no point; blanks around it are ignored,
// a blank inside it is damage, and so is an exponent ("3d6", "3e6", "1.5-3"), which no writer of
// these layouts writes. (Compact fields are padded where a short line ends.)
Field real_text(std::string_view text, int decimals, double& out);

// ---- Tucson decadal layout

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
    // Damage no single field shows: text past column 72 (a value pushed past the line, two
    // lines joined), or the value k from which the line lost a column (lost_at, 0 none).
    bool over = false;
    int lost_at = 0;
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
    std::string name; // name field as the series goes on (column 8 may carry the year's sign)
    int first = 0;    // first year, signed
    TucsonLine last;  // the series' last line read into the buffer
    long lastp = 1;   // buffer position of its first value
    long p = 0;       // position the next line of the series would take
    // Starts a series at its first line, whose values take positions 1 .. 10.
    void start(const TucsonLine& t) {
        name = t.name;
        first = t.signed_year();
        last = t;
        lastp = 1;
        p = second_line_pos(first);
    }
};
// Why tucson_run stopped: a line that begins another series (left parsed in `l`), the end of
// the file, a line without a name (columns 1-8 blank), a read error (status), a line that does
// not read (vimo rule), or keep refused a line.
enum class RunEnd { next, eof, no_name, read_error, bad_line, refused };
// How a series' line that does not read is taken.
enum class BadLine {
    kesta, // the series is spoiled (told to `spoiled`); a line whose year does not read still
           // takes its decade, one whose values do not read is kept
    vimo,  // any line that does not read, of this series or the next, ends the run
};
// Reads the lines of the series `s` up to the first line that is not one of them. Blank lines
// are passed over; `lines` counts every line read. A line continues the series when its name is
// the series' (rawfmt::same_series) and its year the one its position expects; keep(p, l)
// stores its values (false refuses it and ends the run); spoiled(l, text) is told of a line of the
// series that does not read (kesta rule). Both are called at every line: a template, so that
// they are inlined rather than called through std::function.
template <class Keep, class Spoiled>
RunEnd tucson_run(TextFile& in, std::string& line, TucsonLine& l, TucsonRun& s, BadLine rule, int& lines,
                  int& status, Keep&& keep, Spoiled&& spoiled);

// How the first line of a Tucson series is recognised.
enum class FirstLine {
    // The line's length must match the values the year's last digit leaves on the first line
    // of a decade (years <= -1000 and BC years counted from the other end), or the line must
    // close with an end marker within that room.
    kesta,
    // As Vimo's detection: 18 to 79 columns, the digit d of column 12 becomes 10 - d for BC
    // years, length 72 - 6d and every field an integer; a first series shorter than its first
    // decade (its end marker on the line) is accepted too, so every file Vimo writes reads back.
    vimo,
};
bool tucson_first(std::string_view line, FirstLine rule);

// The line `l` becomes the series' last (tucson_run, after keep).
void take_last(TucsonRun& s, const TucsonLine& l);

template <class Keep, class Spoiled>
RunEnd tucson_run(TextFile& in, std::string& line, TucsonLine& l, TucsonRun& s, BadLine rule, int& lines,
                  int& status, Keep&& keep, Spoiled&& spoiled) {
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
            ++lines;
        } while (blank(v));
        if (blank(v.substr(0, std::min<std::size_t>(v.size(), 8))))
            return ends(RunEnd::no_name);
        parse_tucson(v, l);
        if (rule == BadLine::vimo && (l.year_f == kBad || !l.values_ok()))
            return ends(RunEnd::bad_line);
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
        if (!keep(s.p, l))
            return ends(RunEnd::refused);
        take_last(s, l);
        s.p += 10;
    }
}

// ---- Tucson index layout

inline constexpr int kNoData = 9990; // an index year without data
struct IndexLine {
    std::string site;     // columns 1-6
    int year = 0;         // columns 7-10 with the sign of column 6
    int v[10]{}, d[10]{}; // the ten pairs
};
// False when a field does not read as an integer, or a digit follows column 80.
bool parse_index(std::string_view line, IndexLine& l);
// Whether a pair pads a line rather than holding a year: 9990, or a value and depth of 0 (as
// blank pairs read).
inline bool index_filler(int value, int depth) { return value == kNoData || (value == 0 && depth == 0); }
// Whether a line holds numbers in columns 7-80 (three or more; damaged fields holding a digit,
// such as "5x002" or a year "19O0", fewer than half as many, may be among them;
// a word makes a title; text after column 80 is not looked at): a data line, read or said as
// one, never a title or header line passed over.
bool holds_numbers(std::string_view line);
// Whether a decade line is one of the chronology of site `site` (columns 1-6; 1-5 where either
// carries the sign of a year below -999 in column 6).
bool same_site(std::string_view line, const std::string& site);

// Reading the decade lines of one chronology into rows from its first year. The two programs
// differ in the rules below; index_chron takes them as arguments and says where it stopped, so
// that each reader keeps its own messages.

// Which pair of the first line is the first row.
enum class IndexFirst {
    place, // the pair of the line's year in its decade (1953 pair 4, -5 pair 6); the year is the first
    // The leading fillers (index_filler) are passed over. On a decade year's line the first year is that of
    // the first other pair (a line of ten 9990 gives no row); on another year's line the year
    // is the first, from the first other pair (a line with data from pair 1 reads so), or from
    // the year's own pair when the 9990 run past it (a first year without data).
    fillers,
};
// Which lines after the first belong to the chronology. Each line's year must be the one due
// after the line before (the decade after; the second line's any year after the first's within
// ten); a later decade than due leaves the decades between as years without data (IndexChron::
// gaps) when the line after it carries on from it, is a later decade still, is no line of the
// chronology or is none (a later decade followed by a line of an earlier or another year is a
// stray year, such as 2970 for 1970); any other year ends the chronology before that line
// (IndexEnd::stray), save a line of no data at all (the closing line of a chronology whose year
// does not fit its field). A decade line's values go to the rows of its own year: years left
// out are years without data, and the fillers (index_filler) of the line before that run past it are dropped;
// where values run past it the line's rows are shifted, said in IndexChron::shifts.
enum class IndexNext {
    // Decade lines of the first line's site, the year right-aligned in columns 7-10 (the first
    // line's too); a line that is none ends the chronology (IndexEnd::next).
    decades,
    // Every line up to a blank line or the end of the file.
    unblank,
};
// Which trailing 9990 are not part of the chronology.
enum class IndexTail {
    last_line, // those of the last line after its last other value
    last_rows, // those among the last 11 rows
};
struct IndexRules {
    IndexFirst first = IndexFirst::place;
    IndexNext next = IndexNext::unblank;
    IndexTail tail = IndexTail::last_rows;
    int capacity = 0; // rows the reader can store
    // More rows than that: the first `capacity` are kept and the chronology is read to its end
    // (cut); else reading stops at once (IndexEnd::full). Trailing 9990 that the tail rule drops
    // are no rows.
    bool cut = false;
};
struct IndexRow {
    int value = 0; // thousandths; kNoData a year without data
    int depth = 0;
};
// Why index_chron stopped: the end of the file, a read error (status), a line of the chronology
// that does not read, a line that does not continue it (left in `line`), a line whose year does
// not follow (left in `line`), or full (see cut).
enum class IndexEnd { eof, read_error, bad_line, next, stray, full };
struct IndexGap {
    int at = 0;           // number of the line after the gap (1 the chronology's first)
    int from = 0, to = 0; // the years without data
};
// A line whose values are not read from its own year: the rows before it run past that year
// with values (a first line left-aligned whose values reach into the next decade).
struct IndexShift {
    int at = 0;      // number of the line (1 the chronology's first)
    int year = 0;    // its year
    int read_at = 0; // the year its first value was read as
};
struct IndexChron {
    std::string site;           // columns 1-6 of the first line
    int first = 0;              // the year of row 1
    std::vector<IndexRow> rows; // from the first year, at most `capacity`
    IndexEnd end = IndexEnd::eof;
    int lines = 0;              // lines of the chronology read, the first one included
    int at = 0;                 // read_error, bad_line, stray: the number of the line (1 the first)
    int year = 0;               // stray, other: the year of that line
    int due = 0;                // stray, other: the year due there
    std::vector<IndexGap> gaps; // decades left out, in the order met
    int status = 0;             // read_error: the status of the read
    bool cut = false;           // rows were left out for the capacity (rules.cut)
    // next (decades): the site of the decade line that ended the chronology where its year was
    // due, when that is another site's; empty otherwise.
    std::string other;
    std::vector<IndexShift> shifts; // lines not read from their own year, in the order met
    // Rows of 9990 (no data) with a depth above 0, read as years without data (depth 0): how
    // many, and the year of the first.
    int nodata_depth = 0, nodata_first = 0;
};
// Reads the chronology whose first line is in `line`. next(line, status) reads the following
// line into `line`: false at the end of the file (status -1) or on a read error. After a read
// error or a line that does not read the rows are those read so far.
void index_chron(std::string& line, const std::function<bool(std::string&, int&)>& next,
                 const IndexRules& rules, IndexChron& c);

// ---- compact layout

struct CompactHead {
    int count = 0, year = 0, e = 0;
    int per = 0, w = 0, d = 0; // values per line, field width, implied decimals
    std::string name;          // at most 12 characters
};
enum class Head { ok, blank_name, bad, none };
// Reads a header by its "=N" and "=I" markers and the format at its end, so fixed-column and
// left-aligned headers read alike: none when the markers are missing, blank_name when it has
// no name (which ends the file), bad when a field does not read, the count is negative, the
// first year is beyond +-kYearLimit or the exponent beyond +-300. A reader refuses a header
// that reads as ok but whose last year is beyond the limit (years_ok) as one that is bad.
Head compact_head(std::string_view line, CompactHead& h);
// Whether a line is a compact header, one that reads or not (its markers are there).
bool is_compact_head(std::string_view line);
// Factor that turns compact numbers into millimetres: units of 10^e mm; when e is 0, by the
// field width as the rule says. Dividing by a power of ten keeps decimal values exact.
struct Scale {
    double f = 1.0;
    bool divide = true;
    double apply(double v) const { return divide ? v / f : v * f; }
};
enum class NoExponent {
    kesta, // 0.01 mm for 3-column fields, else 0.001 mm
    vimo,  // 0.001 mm for 4-column fields, else 0.01 mm
};
Scale compact_scale(int e, int w, NoExponent rule = NoExponent::kesta);

// The values of one compact series, read from the lines after its header: `count` fields of
// h.w columns, h.per a line, as numbers with h.d implied decimals (blanks ignored), scaled to
// mm. Reading stops early at a line that is a compact header (left in `line`) or at the end of
// the file or a read error.
struct CompactData {
    std::vector<double> values; // mm, one per ring read; a field that is no finite number 0
    long blank_at = 0;          // ring number of the first blank field, 0 none
    long bad_at = 0;            // ring number of the first field that is no finite number, 0 none
    int bad_line = 0;           // the line of that field
    int bad_status = 0;         // EINVAL (no number) or ERANGE (not finite once scaled)
    int grid_cols = 0;          // a line off its grid at bad_line: its columns (trailing blanks aside)
    bool header = false;        // a header line came before `count` values
    int status = 0;             // the status of a read that ended early (-1 the end of the file)
    // Ring number of the last field that is not blank, 0 none: where the values of a series cut
    // short stop (its last line may be shorter than its fields).
    long filled_to = 0;
    // Past the count (read when the count was reached): the values on the rest of the last line
    // and on the lines of values after it (no header, one field a number and each blank or
    // holding a digit), scaled, a field that is no number counted as 0 (more_broken), up to a
    // line that is none (left in `line`, `ahead` set) or the end of the file (status -1) or a
    // read error (status).
    std::vector<double> more;
    bool more_broken = false; // a field past the count is no number or follows a blank one
    bool ahead = false;
};
void compact_data(TextFile& in, std::string& line, const CompactHead& h, long count, const Scale& scale,
                  CompactData& d);

// ---- Heidelberg layout

// A date or count key not yet read: no value a key can hold (any int year is one).
inline constexpr long long kKeyUnset = std::numeric_limits<long long>::min();

// The key of a header line, "key=value" with the key in any case, in upper case ("KEYCODE",
// "DATEBEGIN", "DATEEND", "LENGTH", "UNIT", "DATAFORMAT", ...) and its value text (the rest of
// the line); false for a line that is no key line.
bool heidel_key(const std::string& line, std::string& key, std::string& value);
// The unit of a "Unit=" value by its size, however its blanks and case stand: a number (a
// decimal such as "0.01", a fraction such as "1/100", or none for 1) and "mm" or micrometres
// ("um", "micron", ...; no word is mm): the file units per millimetre that values are divided
// by ("1/100 mm" and "0.01 mm" 100, "1/10 mm" 10, "micron" 1000). A text that is no unit, or
// one outside 1 nm to 1 m, is read as 1/1000 mm, with `note` "Unit=<value> not known" for the
// reader to say.
struct HeidelUnit {
    double divisor = 1000.0;
    std::string note; // empty for a unit understood
};
HeidelUnit heidel_unit(std::string_view value);
// A divisor as a unit: "1/100 mm", "mm", or the millimetres of one unit ("2.5 mm").
std::string unit_text(double divisor);
// The "Unit=" keys of one block: the last one is in force; a later one of another size than the
// first is a clash, said by the reader.
struct UnitKeys {
    HeidelUnit unit;
    bool given = false;
    std::string first; // the first key's value
    std::string clash; // "Unit=<a> and Unit=<b> (line <n>) disagree", empty when none
    void add(std::string_view value, int line);
    // "<file> - <name>: <clash>, values read in <unit>", empty without a clash.
    std::string said(std::string_view file, std::string_view name) const;
};
// Whether the line begins with `what` in any case.
bool starts_upper(std::string_view line, std::string_view what);
// Whether a block's "DATA:" line and its DataFormat say one value per ring.
bool single_values(const std::string& data_line, bool chrono);
// The values of a data line: 6-column fields when every field is blank or ends in its last
// column and one holds a whole number (a field with a blank inside is then one damaged value),
// else the blank-separated numbers. Says which: `fixed`, `free`, or `off` for blank-separated
// numbers of a line that begins as 6-column fields do (its first number after blanks, ending in
// column 6, 12, ...): a character lost or added has shifted the values after it.
enum class HeidelLine { fixed, free, off };
HeidelLine heidel_values(const std::string& line, std::vector<std::string>& out);

// The values of a Heidelberg block, read value by value from the line after its "DATA:" line
// until `count` are read: the fields of each line as heidel_values splits them (one value a line
// or ten), the rest of the last line ignored. Reading stops early at a "HEADER:" line (left in
// `line`) or at the end of the file.
struct HeidelData {
    std::vector<double> values; // the values as written, one per ring read; a field that is no number 0
    long blank_at = 0;          // ring number of the first blank field, 0 none
    long bad_at = 0;            // ring number of the first field that is no finite number, 0 none
    int bad_line = 0;           // the line of that field
    // The first line off the 6-column grid (HeidelLine::off, or blank-separated in a block whose
    // other lines are 6-column fields): its number and the ring of its first value, 0 none.
    int off_line = 0;
    long off_at = 0;
    bool header = false; // a "HEADER:" line came before `count` values
    int status = 0;      // the status of a read that ended early (-1 the end of the file)
    // Past the count, as in CompactData: the values on the rest of the last line and on the lines
    // of values after it (lines that are no key or block line, one field a number and each
    // holding a digit), but for the zeros that fill up the last line; a field that is no number
    // is counted as 0 and sets more_broken. `line` holds the first line after them that is not
    // blank when `ahead`.
    std::vector<double> more;
    bool more_broken = false; // a field past the count is no number or follows a blank one
    bool ahead = false;
};
void heidel_data(TextFile& in, std::string& line, long count, HeidelData& d);

// A header whose count is smaller than the values its data hold (`more` past it): the values
// are read whole where the dates the header gives (`begin`, `end`) agree with them and all their
// years are within the year limit (years_ok), else the count is read. `first` is the first year
// the header makes of its dates and count; `note` tells the reader's message, "<what>, the data
// hold <n> values: read as <a> to <b>", or with "<count> read as <a> to <b>, the other <m> not
// read" where the count is kept. No more than `room` values are taken, and none where they are
// `broken` (a field among them is no number or follows a blank one). A header of no rings is
// refused as such; the values after it are said as "<what>, <m> values not read".
struct CountFit {
    long count = 0;
    long long first = 0;
    std::string note; // empty when the data hold no more than the count
    // The reader's message: "<file> line <line> - <name>: <note>", `line` the header's.
    std::string said(std::string_view file, int line, std::string_view name) const;
};
CountFit fit_count(std::string_view what, long count, long more, long long first,
                   const std::optional<long long>& begin, const std::optional<long long>& end, long room,
                   bool broken = false);

// ---- output

// An output text file, written whole or not at all (core::WholeFile): a file written anew takes
// its name only when close() has written, flushed and closed everything, and an append that fails
// is cut back, so a failure leaves the earlier file byte for byte. A failed open or write shows
// the error box once (the status variable that `status` returns gets the errno of the failed
// operation, 0 after a success), says "<file>: the earlier file is kept" (or "nothing was
// written") once the file was opened, and abandons the file: nothing more is written to it. The
// status is looked up at each use, so a file object may outlive a reset of the module data that
// holds it.
class OutFile {
  public:
    OutFile(int& (*status)(), Report report) : status_(status), report_(std::move(report)) {}
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    // Takes over another's file; a file of its own is dropped without a word, its earlier file kept
    // (a module reset after a stop cut it short). A file taken over open (the old instance of a
    // module reset) is dropped without a word when destroyed.
    OutFile(OutFile&& o) noexcept;
    OutFile& operator=(OutFile&& o) noexcept;
    // A file still open was never closed (a writer that left it): it is abandoned, the earlier
    // file kept, and that is said as a failure ("<file>: not finished - the earlier file is
    // kept"); while an exception leaves the writer, it is abandoned without a word.
    ~OutFile();
    // The same open file; two closed files are equal.
    bool operator==(const OutFile& o) const { return file_.stream() == o.file_.stream(); }

    // Creates the file, replacing any of that name at close(), or appends to it (creating it when
    // missing, ending a last line left without a line end) when app; false after the error
    // box labelled `label` with the file name. A file the user may not write is refused. Lines
    // appended end as the earlier file's first line does (CR LF or LF).
    bool open(std::string_view name, bool app, std::string_view label);
    // Ends the lines put from now on with CR LF (on) or LF (off): a writer that copies a file's
    // text itself keeps that file's line ends.
    void crlf(bool on) { crlf_ = on; }
    // Writes text and the file's line end; false (after the error box label + errname, the first time)
    // when the line cannot be written. flush passes the line on at once, so that a failure is
    // told at the line that failed.
    bool put(std::string_view text, std::string_view label, std::string_view errname, bool flush = false);
    bool is_open() const { return file_.is_open(); }
    bool ok() const { return file_.is_open() && !failed_; }
    // The file's name as opened.
    const std::string& name() const { return name_; }
    // Notes n values changed to fit the file (clamped, cut, moved off a code the layout gives a
    // meaning), of the kind `what`: told once by close() as "<file> - <what>: <count>", the
    // kinds in the order first noted, joined by "; ".
    void changed(std::string_view what, int n = 1);
    // Closes the file and puts it in place; a failure of the last lines is told with label +
    // errname (the earlier file then stays), then the changes noted. While a Together is open
    // the file is handed to it instead, to be put in place with the other files of the save.
    void close(std::string_view label, std::string_view errname);
    void close() { close("Write", name_); }
    // What is said after a failure once the file was opened, in place of "<file>: the earlier
    // file is kept" (or "nothing was written"); also said after a failed open when set.
    void failure_text(std::string text) { failure_text_ = std::move(text); }
    bool failed() const { return failed_; }
    // Drops the file without a word: what was written is undone, the earlier file stays.
    void discard();
    // Closes several open files and puts them in place together, all or none
    // (core::commit_together); a failure is told once with `label` and the files' names, then
    // each file's "earlier file is kept". False when any file failed before or here.
    friend bool close_together(const std::vector<OutFile*>& files, std::string_view label);
    // Says once the file is in place (after the changes noted); dropped when it fails.
    void after_close(std::string text) { after_.push_back(std::move(text)); }

  private:
    friend class Together;
    void fail(std::string_view label, std::string_view errname, int err);
    // A file of its own that takes this one's open file, its failure text and what is to be said
    // once in place, with the same status and report; this one stays as it was, closed.
    std::unique_ptr<OutFile> hand_over();
    void tell_failure(bool opened);
    void tell_changes();
    int& (*status_)();
    Report report_;
    core::WholeFile file_;
    std::string name_;
    bool failed_ = false;
    std::string failure_text_;                         // "" the default text
    int unwinding_ = 0;                                // exceptions in flight when opened
    std::vector<std::pair<std::string, int>> changed_; // kinds and counts, in the order first noted
    std::vector<std::string> after_;                   // said once in place
    bool quiet_ = false; // taken over open at a module reset: dropped without a word
    bool crlf_ = false;  // lines end in CR LF (a file appended to that has them)
};
bool close_together(const std::vector<OutFile*>& files, std::string_view label);

// The files of one save put in place together, all or none (a save of several files: a raw
// set and its pith file, a save file and its chronology file). While it is open, each OutFile
// closed hands its file over instead of putting it in place; close() then puts them all in
// place at once (close_together). A file that fails meanwhile (said by its writer) drops the
// set: close() abandons the files handed over and says of each "<file>: the earlier file is
// kept" (or "nothing was written"). One set is open at a time: one made while another is open
// joins it (its close() only tells whether the set failed so far).
class Together {
  public:
    Together();
    // Files still held (close() not reached) are abandoned, each said kept.
    ~Together();
    Together(const Together&) = delete;
    Together& operator=(const Together&) = delete;
    // Puts the files handed over in place together; false when a file of the set failed (here
    // or before, said). The set is closed: files closed later are put in place on their own.
    bool close(std::string_view label = "Rename");
    bool failed() const { return failed_; }
    // Notes a failure of a file of the set (OutFile::fail).
    void fail() { failed_ = true; }
    // Takes a file closed while the set is open (OutFile::hand_over: the open file alone, never
    // the writer that wrote it, which may serve later saves).
    void hold(std::unique_ptr<OutFile> f);

  private:
    void drop();
    std::vector<std::unique_ptr<OutFile>> files_;
    bool failed_ = false;
    bool own_ = false; // the set open; false for one that joined another
};

// ---- field formats of the writers

// v limited to lo .. hi; `clamped` set when it had to be.
long long fit(long long v, long long lo, long long hi, bool& clamped);
// The first `width` characters of a name, blank-padded, with a "-" in column `sign` written as
// "_" (in a Tucson line that column carries a year's sign).
std::string name_field(std::string_view name, int width, int sign);
// The name and year that begin a Tucson decadal line: an 8-column name and a 4-column year,
// or for years below -999 the first 7 characters and a 5-column year.
std::string tucson_head(std::string_view name, int year);
// The lines of one series in the Tucson decadal layout: value(j) for rings j = 1 .. n (file
// units, 6 columns each) and the end marker -9999 after them; the first line runs to the year
// before the next multiple of 10, every later line holds a decade. Each line goes to put; false
// as soon as put fails.
bool tucson_series(std::string_view name, int first, int n, const std::function<long long(int)>& value,
                   const std::function<bool(const std::string&)>& put);
// The lines of one series in the Heidelberg layout: "HEADER:", "KeyCode=" and `name` as given,
// "Unit=1/1000 mm", "DateEnd=" and `last`, "Length=" and n (both left-aligned in 6 columns),
// "DATA:Tree", then value(j) for j = 1 .. n ten a line in 6 columns, the last line filled up
// with zeros. Each line goes to put (true for a header line); false as soon as put fails.
bool heidel_series(std::string_view name, int last, int n, const std::function<long long(int)>& value,
                   const std::function<bool(const std::string&, bool header)>& put);
// The lines of one series in the compact layout: compact_header(n, first, name, e, format),
// then value(j) for j = 1 .. n, `per` a line in `width` columns (the format's count and width).
// Each line goes to put (true for the header); false as soon as put fails.
bool compact_series(std::string_view name, int first, int n, int e, std::string_view format, int per,
                    int width, const std::function<long long(int)>& value,
                    const std::function<bool(const std::string&, bool header)>& put);
// The same for an index line: a 6-column site code and a 4-column year, or 5 and 5.
std::string index_head(std::string_view site, int year);
// Compact header: count and first year in 8 columns each, the name in columns 22-33, the
// exponent in columns 69-71 (blank for 0) and the format from column 72.
std::string compact_header(int count, int first, std::string_view name, int e, std::string_view format);
// Largest multiple of 10 not above y.
inline int decade_of(int y) { return y >= 0 ? y - y % 10 : -((-y + 9) / 10) * 10; }

} // namespace rawfmt
